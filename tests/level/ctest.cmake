# Autopilot runs of the first level scene: each level is driven through and its JSON summary checked.
foreach(level 1 2 3)
  add_test(NAME level/autopilot_level${level}
           COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside> -DLEVEL=${level}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/level-work/autopilot${level}
                   -P ${CMAKE_CURRENT_LIST_DIR}/check_autopilot_run.cmake)
endforeach()
# The stress switch: the first level with 300 AI cars on its routes is still driven through.
# (Long under the sanitizers; the traffic's own tests run there.)
add_test(NAME level/autopilot_level1_traffic300
         COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside> -DLEVEL=1 -DTRAFFIC=300
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/level-work/traffic300
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_autopilot_run.cmake)
set_tests_properties(level/autopilot_level1_traffic300 PROPERTIES LABELS no-sanitize)
