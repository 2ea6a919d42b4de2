# Autopilot runs of the first level scene: each level is driven through and its JSON summary checked.
foreach(level 1 2 3)
  add_test(NAME level/autopilot_level${level}
           COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside> -DLEVEL=${level}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/level-work/autopilot${level}
                   -P ${CMAKE_CURRENT_LIST_DIR}/check_autopilot_run.cmake)
endforeach()
