# Every scene and template shipped in content/ passes the loader's checks, and the tables agree
# with the content made from them.
add_test(NAME content/validate COMMAND $<TARGET_FILE:kerbside> --content ${CMAKE_SOURCE_DIR}/content validate --tables)
