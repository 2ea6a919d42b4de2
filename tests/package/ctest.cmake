# The install: the manual page says what --help says; where the executable finds its content;
# where a record without a name goes; the Debian package built, its file list checked, and the
# unpacked game run from another folder (the normal build only: the package carries the ordinary
# binaries, not the sanitized ones).
add_test(NAME docs/manpage_matches_help
         COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/make_manpage.py --check $<TARGET_FILE:kerbside>
                 ${CMAKE_SOURCE_DIR}/docs/kerbside.6)
target_sources(kb_tests PRIVATE ${CMAKE_SOURCE_DIR}/app/ContentLocation.cpp)
if(KB_WINDOW AND NOT KB_SANITIZE AND NOT KB_FUZZ)
  add_test(NAME package/deb
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_package.sh ${CMAKE_BINARY_DIR}
                   ${CMAKE_CURRENT_BINARY_DIR}/package-work ${CMAKE_CURRENT_LIST_DIR}/files.txt)
  set_tests_properties(package/deb PROPERTIES LABELS "package;no-sanitize" TIMEOUT 600)
endif()
add_test(NAME files/record_without_a_name
         COMMAND ${CMAKE_COMMAND} -DKERBSIDE=$<TARGET_FILE:kerbside> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/record-default
                 -P ${CMAKE_CURRENT_LIST_DIR}/record_default_folder.cmake)
