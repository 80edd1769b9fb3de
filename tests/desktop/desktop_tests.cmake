# The desktop's files, each checked by its own validator; the manual pages; the window's
# terminal options; and the Debian package, built, unpacked into a scratch root and run.
# 77: a validator is not installed (tools/test.sh installs them).
set(desktop_test_dir ${CMAKE_CURRENT_LIST_DIR})

add_test(NAME desktop.files
  COMMAND bash ${desktop_test_dir}/desktop_files.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
add_test(NAME desktop.man_pages
  COMMAND bash ${desktop_test_dir}/man_pages.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
set_tests_properties(desktop.files desktop.man_pages PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)

if(TARGET glyphcrate)
  # --help and --version answer on the terminal: no display is needed.
  add_test(NAME window.version COMMAND env -u DISPLAY -u WAYLAND_DISPLAY $<TARGET_FILE:glyphcrate> --version)
  set_tests_properties(window.version PROPERTIES
    PASS_REGULAR_EXPRESSION "^glyphcrate ${PROJECT_VERSION}\nQt 6[^\n]*\nlibpng 1\\.[0-9.]+\n$")
  add_test(NAME window.help COMMAND env -u DISPLAY -u WAYLAND_DISPLAY $<TARGET_FILE:glyphcrate> --help)
  set_tests_properties(window.help PROPERTIES PASS_REGULAR_EXPRESSION "^Usage: glyphcrate \\[FILE\\]\n")
  # Without a display: one line and exit status 1, not Qt's abort.
  add_test(NAME window.no_display
    COMMAND bash ${desktop_test_dir}/no_display.sh $<TARGET_FILE:glyphcrate> ${GLYPHCRATE_DATA_DIR}/SHELL32.dll)
  set_tests_properties(window.no_display PROPERTIES TIMEOUT 120)
endif()

# The package is made of the plain build only: a sanitizer build is no program to ship.
if(TARGET glyphcrate-cli AND NOT GLYPHCRATE_SANITIZE)
  set(package_work ${CMAKE_BINARY_DIR}/package-test)
  add_test(NAME package.deb
    COMMAND bash ${desktop_test_dir}/deb_package.sh ${CMAKE_BINARY_DIR} ${package_work})
  add_test(NAME package.lintian COMMAND bash ${desktop_test_dir}/deb_lintian.sh ${package_work})
  set_tests_properties(package.deb PROPERTIES FIXTURES_SETUP deb_package)
  set_tests_properties(package.lintian PROPERTIES FIXTURES_REQUIRED deb_package)
  set_tests_properties(package.deb package.lintian PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
