# Installs the build into a scratch prefix and checks that the program, its desktop entry and
# its icons land where a desktop looks for them, the entry naming the installed program.
# Run as: cmake -DBUILD=<build folder> -DPREFIX=<scratch folder> -P install_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path bin/tessarine share/applications/tessarine.desktop
             share/icons/hicolor/32x32/apps/tessarine.png
             share/icons/hicolor/48x48/apps/tessarine.png
             share/icons/hicolor/128x128/apps/tessarine.png)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
execute_process(COMMAND test -x ${PREFIX}/bin/tessarine RESULT_VARIABLE executable)
if(NOT executable EQUAL 0)
  message(FATAL_ERROR "bin/tessarine is not executable")
endif()
file(STRINGS ${PREFIX}/share/applications/tessarine.desktop exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=${PREFIX}/bin/tessarine")
  message(FATAL_ERROR "desktop entry runs '${exec}', not the installed program")
endif()
file(STRINGS ${PREFIX}/share/applications/tessarine.desktop icon REGEX "^Icon=")
if(NOT icon STREQUAL "Icon=tessarine")
  message(FATAL_ERROR "desktop entry shows '${icon}'")
endif()
file(REMOVE_RECURSE ${PREFIX})
