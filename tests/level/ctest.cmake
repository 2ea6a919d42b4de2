# One autopilot run. Under the sanitizers every level runs on the first bus only: ten times
# slower there, the other buses add time and no code.
function(kb_autopilot_run level bus timed)
  add_test(NAME level/autopilot_level${level}_bus${bus}
           COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside> -DLEVEL=${level} -DBUS=${bus}
                   -DTIMED=${timed} -DTABLE=${CMAKE_SOURCE_DIR}/content/levels.json
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/level-work/autopilot${level}_${bus}
                   -P ${CMAKE_CURRENT_LIST_DIR}/check_autopilot_run.cmake)
  if(NOT bus EQUAL 1)
    set_tests_properties(level/autopilot_level${level}_bus${bus} PROPERTIES LABELS no-sanitize)
  endif()
endfunction()

# Autopilot runs of every level of the level table on every bus of the garage (every row of
# buses.json): each is driven through and its JSON summary checked against the table. The level's
# time limit is tuned on the first, middle and last bus of the table (`kerbside balance` drives
# the same spread), so only those runs check the share of the time left; every run must finish
# with every stop served and at least half its health.
file(READ ${CMAKE_SOURCE_DIR}/content/levels.json kb_level_table)
file(READ ${CMAKE_SOURCE_DIR}/content/buses.json kb_bus_table)
string(JSON kb_level_count LENGTH "${kb_level_table}" levels)
string(JSON kb_bus_count LENGTH "${kb_bus_table}" buses)
math(EXPR kb_last_level "${kb_level_count} - 1")
math(EXPR kb_middle_bus "(${kb_bus_count} + 1) / 2")
foreach(i RANGE ${kb_last_level})
  string(JSON level GET "${kb_level_table}" levels ${i} number)
  foreach(bus RANGE 1 ${kb_bus_count})
    set(kb_timed OFF)
    if(bus EQUAL 1 OR bus EQUAL kb_middle_bus OR bus EQUAL kb_bus_count)
      set(kb_timed ON)
    endif()
    kb_autopilot_run(${level} ${bus} ${kb_timed})
  endforeach()
endforeach()
# The stress switch: the first level with 300 AI cars on its routes: every stop is still served.
# (Long under the sanitizers; the traffic's own tests run there.)
add_test(NAME level/autopilot_level1_traffic300
         COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside> -DLEVEL=1 -DTRAFFIC=300
                 -DTABLE=${CMAKE_SOURCE_DIR}/content/levels.json
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/level-work/traffic300
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_autopilot_run.cmake)
set_tests_properties(level/autopilot_level1_traffic300 PROPERTIES LABELS no-sanitize)
# Dense streets: 30 AI cars on levels 3, 8 and 13, no AI car runs into the bus (see the script for
# the variable that runs every bus).
add_test(NAME level/dense_traffic
         COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside> -P ${CMAKE_CURRENT_LIST_DIR}/check_dense_traffic.cmake)
set_tests_properties(level/dense_traffic PROPERTIES LABELS no-sanitize)
