# Headless runs of LEVEL1_R that end on an outcome screen: the complete screen with its unlock and
# payment (then a replay that pays nothing), and each forced fail road with its fail sound.
add_test(NAME hud/play_complete
         COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside> -DMODE=complete
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/hud-work/complete
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_outcome_run.cmake)
foreach(cause time wreck crash)
  add_test(NAME hud/play_fail_${cause}
           COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside> -DMODE=${cause}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/hud-work/fail_${cause}
                   -P ${CMAKE_CURRENT_LIST_DIR}/check_outcome_run.cmake)
endforeach()
