# Autopilot runs of every level of the level table on three buses of the garage (first, middle,
# last): each is driven through and its JSON summary checked against the table.
file(READ ${CMAKE_SOURCE_DIR}/content/levels.json kb_level_table)
string(JSON kb_level_count LENGTH "${kb_level_table}" levels)
math(EXPR kb_last_level "${kb_level_count} - 1")
foreach(i RANGE ${kb_last_level})
  string(JSON level GET "${kb_level_table}" levels ${i} number)
  foreach(bus 1 8 15)
    add_test(NAME level/autopilot_level${level}_bus${bus}
             COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside> -DLEVEL=${level} -DBUS=${bus}
                     -DTABLE=${CMAKE_SOURCE_DIR}/content/levels.json
                     -DWORK=${CMAKE_CURRENT_BINARY_DIR}/level-work/autopilot${level}_${bus}
                     -P ${CMAKE_CURRENT_LIST_DIR}/check_autopilot_run.cmake)
    # Under the sanitizers every level runs on the first bus only: ten times slower there, the
    # other buses add time and no code.
    if(NOT bus EQUAL 1)
      set_tests_properties(level/autopilot_level${level}_bus${bus} PROPERTIES LABELS no-sanitize)
    endif()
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
