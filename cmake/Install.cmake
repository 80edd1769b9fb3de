# What `cmake --install` puts where (GNU layout), and the Debian package that `cpack -G DEB`
# makes of it. Programs find share/glyphcrate relative to their own folder (see
# src/win32/files/data_folder.h), so an installed tree works wherever it is put.
set(glyphcrate_share ${CMAKE_INSTALL_DATADIR}/glyphcrate)

# `programs`: the programs and the sample module alone, which is what running them needs.
add_custom_target(programs)
foreach(program glyphcrate glyphcrate-cli glyphcrate-thumbnailer sample_module)
  if(TARGET ${program})
    add_dependencies(programs ${program})
  endif()
endforeach()

foreach(program glyphcrate glyphcrate-cli glyphcrate-thumbnailer)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# What the programs read at run time.
if(TARGET sample_module)
  install(FILES ${GLYPHCRATE_DATA_DIR}/SHELL32.dll ${GLYPHCRATE_DATA_DIR}/glyphcrate.ico
          DESTINATION ${glyphcrate_share})
endif()
install(FILES ${CMAKE_SOURCE_DIR}/src/app/Readme.rtf DESTINATION ${glyphcrate_share})
# The window's English texts, made by lrelease at build time.
if(TARGET glyphcrate)
  install(FILES ${GLYPHCRATE_ENGLISH_QM} DESTINATION ${glyphcrate_share}/translations)
endif()

# The desktop: menu entry, metadata, the MIME type of icon libraries, the theme's icons and
# the thumbnailer's entry.
set(GLYPHCRATE_METAINFO ${CMAKE_BINARY_DIR}/install-files/org.example.glyphcrate.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/data/glyphcrate.metainfo.xml.in ${GLYPHCRATE_METAINFO} @ONLY)
if(TARGET glyphcrate)
  install(FILES ${CMAKE_SOURCE_DIR}/data/glyphcrate.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${GLYPHCRATE_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/data/glyphcrate-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME glyphcrate.xml)
if(TARGET sample_module)
  foreach(side ${GLYPHCRATE_THEME_ICON_SIZES})
    install(FILES ${GLYPHCRATE_ART_DIR}/glyphcrate-${side}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps RENAME glyphcrate.png)
  endforeach()
endif()
if(TARGET glyphcrate-thumbnailer AND EXISTS ${CMAKE_SOURCE_DIR}/data/glyphcrate.thumbnailer)
  install(FILES ${CMAKE_SOURCE_DIR}/data/glyphcrate.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
endif()

# Shell completion for each program that is built: bash-completion loads a file named as the
# command when the command is first completed; zsh reads _COMMAND from its vendor folder.
foreach(program glyphcrate glyphcrate-cli glyphcrate-thumbnailer)
  if(TARGET ${program})
    install(FILES ${CMAKE_SOURCE_DIR}/data/completions/${program}.bash
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
    install(FILES ${CMAKE_SOURCE_DIR}/data/completions/_${program}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
  endif()
endforeach()

# Manual pages, compressed as Debian wants them (no time stamp, so builds repeat exactly).
find_program(GLYPHCRATE_GZIP gzip)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-files/man)
set(man_pages)
foreach(program glyphcrate glyphcrate-cli glyphcrate-thumbnailer)
  set(page ${CMAKE_SOURCE_DIR}/man/${program}.1)
  if(NOT TARGET ${program} OR NOT EXISTS ${page})
    continue()
  endif()
  if(GLYPHCRATE_GZIP)
    set(packed ${CMAKE_BINARY_DIR}/install-files/man/${program}.1.gz)
    add_custom_command(OUTPUT ${packed}
      COMMAND ${GLYPHCRATE_GZIP} -9 -n -c ${page} > ${packed}
      DEPENDS ${page} VERBATIM)
    list(APPEND man_pages ${packed})
  else()
    list(APPEND man_pages ${page})
  endif()
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian wants its copyright file and the changelog in the package's documentation folder.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/glyphcrate)
install(FILES ${CMAKE_SOURCE_DIR}/data/debian/copyright DESTINATION ${doc_dir})
if(GLYPHCRATE_GZIP)
  set(changelog ${CMAKE_BINARY_DIR}/install-files/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${GLYPHCRATE_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/data/debian/changelog > ${changelog}
    DEPENDS ${CMAKE_SOURCE_DIR}/data/debian/changelog VERBATIM)
  add_custom_target(package_changelog ALL DEPENDS ${changelog})
  install(FILES ${changelog} DESTINATION ${doc_dir})
endif()

# cpack -G DEB: glyphcrate_VERSION_ARCH.deb, its dependencies read from the binaries.
set(CPACK_PACKAGE_NAME glyphcrate)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Glyphcrate authors")
set(CPACK_PACKAGE_CONTACT "The Glyphcrate authors <${GLYPHCRATE_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "icons and bitmaps out of Windows programs and picture files")
# Lines of at most 80 characters, as Debian wants them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Glyphcrate opens Windows programs and libraries (.exe, .dll and other PE"
  "or NE modules, .icl icon libraries included), icon files and bitmap files,"
  "shows every icon of every icon group and every bitmap at its own size in a"
  "grid, and saves them as icon and bitmap files: one by one, in batches,"
  "group by group or into one multi-image icon file. Nothing inside a module"
  "is run."
  "."
  "The window speaks Simplified Chinese, or English under any other locale;"
  "the command-line tool glyphcrate-cli lists and saves the same pictures"
  "from a terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${GLYPHCRATE_WEB_SITE})
# The window's texts need a Chinese font, and Qt's own dialogs its Chinese translation.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
