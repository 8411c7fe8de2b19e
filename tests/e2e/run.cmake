# Runs one end-to-end script headless with a fixed step and a fresh preferences store.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${RUBBLE} --headless --fixed-dt 0.02 --seed 1 --mute --size 960x540
          --data-dir ${WORK}/prefs --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} exited with ${result}")
endif()
