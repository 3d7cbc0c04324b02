# The real program on android-sim as a script drives it: the splash ad after the switches, the
# start, a rewarded ad watched on the points screen and credited by the embedded backend with
# signed receipts on.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
file(WRITE ${WORK}/data/pemmora.json "{\"adReceipts\": true}\n")
file(WRITE ${WORK}/s.txt "wait-switches\nwait 1\ndump ${WORK}/splash.json\nad skip\nstart\nwait 2\n"
     "click AdButton\nwait 1\nclick AdCsjButton\nwait 1\nad watch\nad close\nwait 2\ndump ${WORK}/credited.json\nquit\n")
execute_process(COMMAND ${PEMMORA} --headless --platform android-sim --data-dir ${WORK}/data --script ${WORK}/s.txt
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pemmora exited with ${rc}: ${err}")
endif()
file(READ ${WORK}/splash.json splash)
string(JSON showing GET "${splash}" ads simulator showing)
if(NOT showing STREQUAL "开屏广告")
  message(FATAL_ERROR "no splash ad after the switches: ${showing}")
endif()
file(READ ${WORK}/credited.json credited)
string(JSON points GET "${credited}" playerInfo Points)
if(NOT points EQUAL 12)
  message(FATAL_ERROR "the watched ad was not credited (points ${points}): ${err}")
endif()
