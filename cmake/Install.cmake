# Where `cmake --install` (and the package, cmake/Packaging.cmake) puts the game under its prefix:
#   bin/kerbside                       the game; it finds the rest from its own place
#   lib/kerbside/                      the window module it loads (app/WindowLoader.cpp)
#   share/kerbside/                    the content (app/ContentLocation.h)
#   share/applications/kerbside.desktop, share/icons/hicolor/NxN/apps/kerbside.png
#   share/man/man6/kerbside.6.gz       from docs/kerbside.6 (tools/make_manpage.py)
#   share/doc/kerbside/                the licence, third-party notices and the README
install(TARGETS kerbside RUNTIME DESTINATION bin)
if(KB_WINDOW)
  install(TARGETS kerbside_window LIBRARY DESTINATION lib/kerbside)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION share/kerbside PATTERN README.md EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kerbside.desktop DESTINATION share/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/content/icons/kerbside-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME kerbside.png)
endforeach()
# Debian keeps manual pages compressed; -n leaves the name and time out, so the file repeats.
find_program(KB_GZIP gzip REQUIRED)
set(kb_man_gz ${CMAKE_BINARY_DIR}/kerbside.6.gz)
add_custom_command(OUTPUT ${kb_man_gz} COMMAND ${KB_GZIP} -9n -c ${CMAKE_SOURCE_DIR}/docs/kerbside.6 > ${kb_man_gz}
                   DEPENDS ${CMAKE_SOURCE_DIR}/docs/kerbside.6 VERBATIM)
add_custom_target(kb_manpage ALL DEPENDS ${kb_man_gz})
install(FILES ${kb_man_gz} DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/THIRD-PARTY-NOTICES.md ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION share/doc/kerbside)
