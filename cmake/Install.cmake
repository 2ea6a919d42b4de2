# Where `cmake --install` (and the package, cmake/Packaging.cmake) puts the game under its prefix:
#   bin/kerbside                       the game; it finds the rest from its own place
#   lib/kerbside/                      the window module it loads (app/WindowLoader.cpp)
#   share/kerbside/                    the content (app/ContentLocation.h)
#   share/applications/kerbside.desktop, share/icons/hicolor/NxN/apps/kerbside.png
#   share/man/man6/kerbside.6.gz       from docs/kerbside.6 (tools/make_manpage.py)
#   share/doc/kerbside/                the licence, third-party notices (both again in copyright) and the README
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
# Debian looks for a package's terms in share/doc/PACKAGE/copyright: the licence, then the notices.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE kb_licence)
file(READ ${CMAKE_SOURCE_DIR}/THIRD-PARTY-NOTICES.md kb_notices)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/copyright CONTENT "Kerbside\n\n${kb_licence}\n${kb_notices}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE
             ${CMAKE_SOURCE_DIR}/THIRD-PARTY-NOTICES.md)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/THIRD-PARTY-NOTICES.md ${CMAKE_SOURCE_DIR}/README.md
              ${CMAKE_BINARY_DIR}/copyright
        DESTINATION share/doc/kerbside)
