# Sends the bomber over the city once in each of several fresh runs on one difficulty, each
# with its own seed (so its own heading and gun places) and its own target, and checks how
# many of those passes air defence downed it in: between MIN and MAX.
# RUBBLE, EMULATOR (may be empty), SCENE, DIFFICULTY, TARGETS (one building a pass), MIN, MAX,
# WORK.
file(REMOVE_RECURSE ${WORK})
set(seed 0)
set(downed 0)
set(bombs 0)
foreach(target ${TARGETS})
  math(EXPR seed "${seed} + 1")
  set(work ${WORK}/${seed})
  file(MAKE_DIRECTORY ${work})
  file(WRITE ${work}/pass.txt "frames 3\nselect BombSmall1x\naim-building ${target}\nfire\nwait 20\ndump ${work}/state.json\nquit\n")
  execute_process(
    COMMAND ${EMULATOR} ${RUBBLE} --no-render --fixed-dt 0.02 --seed ${seed} --mute --scene ${SCENE}
            --difficulty ${DIFFICULTY} --data-dir ${work}/prefs --script ${work}/pass.txt
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the pass over ${target} (seed ${seed}) exited with ${result}")
  endif()
  file(READ ${work}/state.json state)
  string(JSON shot GET "${state}" aircraft shotDown)
  string(JSON bombsShot GET "${state}" airDefence bombsShotDown)
  if(shot GREATER 0)
    math(EXPR downed "${downed} + 1")
  endif()
  math(EXPR bombs "${bombs} + ${bombsShot}")
endforeach()
message(STATUS "${SCENE} on ${DIFFICULTY}: the bomber downed in ${downed} of ${seed} passes, ${bombs} bombs shot down")
if(downed LESS MIN OR downed GREATER MAX)
  message(FATAL_ERROR "${SCENE} on ${DIFFICULTY}: the bomber was downed in ${downed} of ${seed} passes, not ${MIN} to ${MAX}")
endif()
