# Runs one end-to-end script headless with a fixed step and a fresh preferences store.
# EMULATOR (may be empty) runs the game when it was built for another processor.
# A script may name extra command-line options on a first line of the form "# args: ...".
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${SCRIPT} first_line LIMIT_COUNT 1)
set(extra_args "")
if(first_line MATCHES "^# args: (.*)$")
  separate_arguments(extra_args UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
execute_process(
  COMMAND ${EMULATOR} ${RUBBLE} --headless --fixed-dt 0.02 --seed 1 --mute --size 960x540
          --data-dir ${WORK}/prefs ${extra_args} --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} exited with ${result}")
endif()
