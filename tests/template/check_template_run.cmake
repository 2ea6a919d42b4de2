# Runs kerbside play --headless --scene TemplateLevel --autopilot with a fresh store and checks the
# JSON summary: the route was finished, the completed panel shows the level's score, and the
# indicator lit both red and green on the way (the car waits at a red light, then goes on green).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${KERBSIDE} play --headless --scene TemplateLevel --autopilot --json
                        --prefs ${WORK}/prefs.sqlite3
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
message("${out}")
if(NOT rc EQUAL 0)
  message("${err}")
  message(FATAL_ERROR "template level: kerbside exited with ${rc}")
endif()
# The layer itself leaves its game state at None behind the completed panel.
foreach(pair "outcome=finished" "levelCompleted=ON" "gameState=None" "score=100")
  string(REPLACE "=" ";" kv ${pair})
  list(GET kv 0 key)
  list(GET kv 1 want)
  string(JSON got GET "${out}" ${key})
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "template level: ${key} = ${got}, wanted ${want}")
  endif()
endforeach()
string(JSON red GET "${out}" redSignalShown)
string(JSON green GET "${out}" greenSignalShown)
if(red LESS 1 OR green LESS 1)
  message(FATAL_ERROR "template level: red shown ${red} times, green ${green}")
endif()
