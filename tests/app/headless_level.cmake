# The real program opens a level from the command line, another from a script and one from
# the map, and dumps the board.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/s.txt "wait-still\ndump ${WORK}/before.json\nlevel 2\nwait-still\ndump ${WORK}/dump.json\nquit\n")
execute_process(COMMAND ${PEMMORA} --headless --seed 5 --data-dir ${WORK}/data --level 1 --script ${WORK}/s.txt
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pemmora exited with ${rc}: ${err}")
endif()
foreach(file_level IN ITEMS "before.json;1" "dump.json;2")
  list(GET file_level 0 file)
  list(GET file_level 1 expected)
  file(READ ${WORK}/${file} dump)
  string(JSON scene GET "${dump}" scene)
  string(JSON level GET "${dump}" board level)
  string(JSON state GET "${dump}" board state)
  string(JSON cells LENGTH "${dump}" board cells)
  if(NOT scene STREQUAL "Play" OR NOT level EQUAL expected OR NOT state STREQUAL "WAITING_USER_SWAP" OR cells LESS 9)
    message(FATAL_ERROR "${file} does not show level ${expected} waiting for a swap: ${scene} ${level} ${state} ${cells}")
  endif()
endforeach()

# From the map: a tap on the level popup's play button opens level 1 through the fade, and
# wait-still waits for it.
file(WRITE ${WORK}/play.txt "map\nwait 0.5\nclick \"Level 1\"\nwait 1\nclick PlayButton\nwait-still\ndump ${WORK}/played.json\nquit\n")
execute_process(COMMAND ${PEMMORA} --headless --seed 5 --data-dir ${WORK}/data --script ${WORK}/play.txt
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "click PlayButton, wait-still: pemmora exited with ${rc}: ${err}")
endif()
file(READ ${WORK}/played.json dump)
string(JSON state GET "${dump}" board state)
if(NOT state STREQUAL "WAITING_USER_SWAP")
  message(FATAL_ERROR "after click PlayButton and wait-still the board is ${state}")
endif()
