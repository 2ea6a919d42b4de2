# The command line's direct entrance to a level: the profile's rules or a clear refusal, and
# testing runs on a throwaway profile.
add_test(NAME app/direct_entrance
         COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app-work/direct_entrance
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_direct_entrance.cmake)
# A headless run maps no window, GL or audio library: those live in the window module, which the
# executable loads only to open a window.
if(TARGET kerbside_window)
  add_test(NAME app/headless_links_no_window_libraries
           COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside> -DMODULE=$<TARGET_FILE:kerbside_window>
                   -P ${CMAKE_CURRENT_LIST_DIR}/check_headless_libraries.cmake)
endif()
# Files written on a full disk (a file size limit, /dev/full): a failure with its reason and
# nothing half written left behind.
add_test(NAME app/write_failures
         COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app-work/write_failures
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_write_failures.cmake)
# The level author's balance run: buses from the table, the tuning rule's limit, a traffic sweep.
add_test(NAME app/balance
         COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside> -DBUSES=${CMAKE_SOURCE_DIR}/content/buses.json
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_balance.cmake)
set_tests_properties(app/balance PROPERTIES LABELS no-sanitize)
