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
  endforeach()
endforeach()
