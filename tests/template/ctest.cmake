# The autopilot drives the template level as a player would: through both lights to the finish.
add_test(NAME template/autopilot_template_level
         COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/template-work/autopilot
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_template_run.cmake)
