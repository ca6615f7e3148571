# Installs the build into a scratch prefix and checks that the program, its desktop entry, its
# icons, its manual page, its AppStream metadata and its copyright land where a desktop looks
# for them, the entry naming the installed program. Installed into /usr (done here under a
# scratch DESTDIR, as the package is made), the entry runs `tessarine` from the PATH.
# Run as: cmake -DBUILD=<build folder> -DPREFIX=<scratch folder> -P install_check.cmake
set(installed_paths
    bin/tessarine
    share/applications/tessarine.desktop
    share/icons/hicolor/32x32/apps/tessarine.png
    share/icons/hicolor/48x48/apps/tessarine.png
    share/icons/hicolor/128x128/apps/tessarine.png
    share/man/man1/tessarine.1.gz
    share/metainfo/io.github.tessarine.tessarine.metainfo.xml
    share/doc/tessarine/copyright)

# root: where the files land; prefix: the prefix the install is made for.
function(check_install root prefix expected_exec)
  foreach(path ${installed_paths})
    if(NOT EXISTS ${root}/${path})
      message(FATAL_ERROR "not installed under ${prefix}: ${path}")
    endif()
  endforeach()
  execute_process(COMMAND test -x ${root}/bin/tessarine RESULT_VARIABLE executable)
  if(NOT executable EQUAL 0)
    message(FATAL_ERROR "bin/tessarine is not executable")
  endif()
  file(STRINGS ${root}/share/applications/tessarine.desktop exec REGEX "^Exec=")
  if(NOT exec STREQUAL "Exec=${expected_exec}")
    message(FATAL_ERROR "installed under ${prefix}, the desktop entry runs '${exec}', "
                        "not '${expected_exec}'")
  endif()
  file(STRINGS ${root}/share/applications/tessarine.desktop icon REGEX "^Icon=")
  if(NOT icon STREQUAL "Icon=tessarine")
    message(FATAL_ERROR "desktop entry shows '${icon}'")
  endif()
endfunction()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
check_install(${PREFIX} ${PREFIX} "${PREFIX}/bin/tessarine %f")

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${PREFIX} ${CMAKE_COMMAND} --install
                        ${BUILD} --prefix /usr
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install --prefix /usr failed: ${result}")
endif()
check_install(${PREFIX}/usr /usr "tessarine %f")
file(REMOVE_RECURSE ${PREFIX})
