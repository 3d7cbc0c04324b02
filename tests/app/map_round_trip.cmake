# The real program, headless: from the map into level 1, won by the bot, and back to the map,
# where level 2's popup opens by itself; level 2 is started (a life spent) and the game quits.
# Started again ten minutes later the life is still on its way back; half an hour later it
# is there. Level 1 is given moves to spare (an asset folder searched first), so the bot wins.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/assets/Levels)
file(READ ${SOURCE_ASSETS}/Levels/1.json level1)
string(REGEX REPLACE "\"moves\": \"[0-9]+\"" "\"moves\": \"80\"" level1 "${level1}")
file(WRITE ${WORK}/assets/Levels/1.json "${level1}")

function(run name now script)
  file(WRITE ${WORK}/${name}.txt "${script}")
  execute_process(COMMAND ${PEMMORA} --headless --seed 3 --data-dir ${WORK}/data --assets ${WORK}/assets --now ${now}
                          --script ${WORK}/${name}.txt
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: pemmora exited with ${rc}: ${err}")
  endif()
endfunction()

function(expect file what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(FATAL_ERROR "${file}: ${what} is '${actual}', not '${expected}'")
  endif()
endfunction()

run(play 2024-05-01T08:00:00Z "map
wait 0.5
click \"Level 1\"
wait 1
click PlayButton
wait 3
bot
wait 6
click ContinueButton
wait 2.5
dump ${WORK}/back.json
click PlayButton
wait 2
dump ${WORK}/level2.json
quit
")
file(READ ${WORK}/back.json back)
string(JSON scene GET "${back}" scene)
string(JSON popup GET "${back}" popups 0)
string(JSON level1 GET "${back}" map levels 0 status)
string(JSON level2 GET "${back}" map levels 1 status)
string(JSON lives GET "${back}" map lives lifeText)
expect(back.json "the scene" "${scene}" "Map")
expect(back.json "the open popup" "${popup}" "LevelPopup(Clone)")
expect(back.json "level 1" "${level1}" "OPENED")
expect(back.json "level 2" "${level2}" "CURRENT")
expect(back.json "the lives" "${lives}" "5")
file(READ ${WORK}/level2.json level2)
string(JSON scene GET "${level2}" scene)
string(JSON level GET "${level2}" board level)
expect(level2.json "the scene" "${scene}" "Play")
expect(level2.json "the level" "${level}" "2")

run(later 2024-05-01T08:10:00Z "map\nwait 0.2\ndump ${WORK}/later.json\nquit\n")
file(READ ${WORK}/later.json later)
string(JSON lives GET "${later}" map lives lifeText)
string(JSON timer GET "${later}" map lives timerText)
expect(later.json "the lives" "${lives}" "4")
# Twenty minutes from the spent life, which came a minute or two into the first run.
if(NOT timer MATCHES "^1[01]:[0-5][0-9]$")
  message(FATAL_ERROR "later.json: the countdown is '${timer}', not ten minutes and a bit")
endif()

run(back 2024-05-01T08:30:00Z "map\nwait 0.2\ndump ${WORK}/full.json\nquit\n")
file(READ ${WORK}/full.json full)
string(JSON lives GET "${full}" map lives lifeText)
string(JSON timer GET "${full}" map lives timerText)
expect(full.json "the lives" "${lives}" "5")
expect(full.json "the countdown" "${timer}" "5/5")
