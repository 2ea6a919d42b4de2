# kerbside play --headless --level N --bus B on a fresh profile: what the profile does not allow is
# refused with its reason (exit 2, nothing played); an autopilot run without --prefs plays any
# level on a throwaway profile and leaves the player's own store alone.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(refused want)
  execute_process(COMMAND ${KERBSIDE} play --headless ${ARGN} --prefs ${WORK}/prefs.sqlite3
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 2 OR NOT err STREQUAL "${want}\n")
    message(FATAL_ERROR "play ${ARGN}: exit ${rc}, stderr \"${err}\", wanted exit 2 and \"${want}\"")
  endif()
endfunction()

refused("level 2 is locked" --level 2)
refused("level 3 is locked" --level 3 --autopilot --json)
refused("bus 9 is not owned" --level 1 --bus 9)
refused("no level 99" --level 99)
refused("no level 0" --level 0)
refused("no bus 99" --level 1 --bus 99)

execute_process(COMMAND ${CMAKE_COMMAND} -E env KERBSIDE_PREFS=${WORK}/player.sqlite3
                        ${KERBSIDE} play --headless --level 3 --bus 4 --autopilot --json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "autopilot on a throwaway profile: exit ${rc}\n${out}\n${err}")
endif()
string(JSON bus GET "${out}" bus)
string(JSON outcome GET "${out}" outcome)
string(JSON cash GET "${out}" cashBefore)
if(NOT bus EQUAL 4 OR NOT outcome STREQUAL "complete" OR NOT cash EQUAL 100)
  message(FATAL_ERROR "autopilot on a throwaway profile: bus ${bus}, ${outcome}, cash before ${cash}")
endif()
if(EXISTS ${WORK}/player.sqlite3)
  message(FATAL_ERROR "the autopilot run wrote the player's profile")
endif()
