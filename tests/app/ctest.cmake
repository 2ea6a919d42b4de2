# The command line's direct entrance to a level: the profile's rules or a clear refusal, and
# testing runs on a throwaway profile.
add_test(NAME app/direct_entrance
         COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app-work/direct_entrance
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_direct_entrance.cmake)
