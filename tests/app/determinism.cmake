# Runs the bombing scenario twice in fresh processes with the same seed and step and checks
# that both end in the same state (wall-clock figures aside).
# EMULATOR (may be empty) runs the game when it was built for another processor.
function(run_once name out)
  set(work ${WORK}/${name})
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  execute_process(
    COMMAND ${EMULATOR} ${RUBBLE} --no-render --fixed-dt 0.02 --seed 7 --mute --scene ${SCENE}
            --data-dir ${work}/prefs --script ${SCRIPT}
    WORKING_DIRECTORY ${work}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "run ${name} exited with ${result}")
  endif()
  file(READ ${work}/state.json state)
  foreach(key fps frameMs perf memory)
    string(JSON state REMOVE "${state}" ${key})
  endforeach()
  set(${out} "${state}" PARENT_SCOPE)
endfunction()

run_once(a first)
run_once(b second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "two runs with the same seed ended differently:\n${first}\n---\n${second}")
endif()
