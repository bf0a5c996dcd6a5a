# The installed game runs on its own: installs the build into a fresh prefix (MODE=prefix) or
# builds the Debian package and unpacks it (MODE=deb), then plays a scenario with the installed
# program, which must find its data under share/tarnhollow and nothing in the build tree.
#   cmake -DMODE=prefix|deb -DBUILD=... -DWORK=... -DSCRIPT=... -P run_install.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(MODE STREQUAL "prefix")
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${WORK}/root"
                  RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install ended with ${result}")
  endif()
  set(root "${WORK}/root")
elseif(MODE STREQUAL "deb")
  execute_process(COMMAND cpack -G DEB -B "${WORK}/package" --config "${BUILD}/CPackConfig.cmake"
                  WORKING_DIRECTORY "${BUILD}" RESULT_VARIABLE result OUTPUT_QUIET)
  file(GLOB deb "${WORK}/package/tarnhollow_*.deb")
  if(NOT result EQUAL 0 OR NOT deb)
    message(FATAL_ERROR "cpack -G DEB ended with ${result} and made '${deb}'")
  endif()
  execute_process(COMMAND dpkg-deb --field "${deb}" Depends Section OUTPUT_VARIABLE fields)
  foreach(want "libsdl2-2.0-0" "fonts-dejavu-core" "libgl1" "Section: games")
    string(FIND "${fields}" "${want}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the package does not declare ${want}:\n${fields}")
    endif()
  endforeach()
  # The checks a distribution runs on a package: no error and no warning, pedantic tags included.
  find_program(LINTIAN lintian)
  if(LINTIAN)
    execute_process(COMMAND "${LINTIAN}" --pedantic --fail-on error,warning "${deb}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "lintian finds fault with the package:\n${said}")
    endif()
    message(STATUS "lintian:\n${said}")
  endif()
  execute_process(COMMAND dpkg-deb -x "${deb}" "${WORK}/root" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x ended with ${result}")
  endif()
  set(root "${WORK}/root/usr")
else()
  message(FATAL_ERROR "MODE must be prefix or deb")
endif()

foreach(file games/tarnhollow share/tarnhollow/levels.toml share/applications/tarnhollow.desktop
             share/icons/hicolor/16x16/apps/tarnhollow.png share/icons/hicolor/512x512/apps/tarnhollow.png
             share/icons/hicolor/scalable/apps/tarnhollow.svg share/metainfo/tarnhollow.metainfo.xml
             share/man/man6/tarnhollow.6.gz share/bash-completion/completions/tarnhollow
             share/doc/tarnhollow/copyright share/doc/tarnhollow/changelog.gz)
  if(NOT EXISTS "${root}/${file}")
    message(FATAL_ERROR "${file} was not installed under ${root}")
  endif()
endforeach()
file(READ "${root}/share/applications/tarnhollow.desktop" entry)
foreach(want "Exec=tarnhollow" "Icon=tarnhollow" "Type=Application")
  string(FIND "${entry}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the menu entry has no ${want}")
  endif()
endforeach()

foreach(check "desktop-file-validate;${root}/share/applications/tarnhollow.desktop"
              "appstreamcli;validate;--no-net;${root}/share/metainfo/tarnhollow.metainfo.xml")
  list(GET check 0 tool)
  find_program(found_${tool} ${tool})
  if(found_${tool})
    execute_process(COMMAND ${check} RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${tool} finds fault:\n${said}")
    endif()
  endif()
endforeach()

# Run from somewhere else, so nothing is found by the working folder either.
execute_process(COMMAND "${root}/games/tarnhollow" --headless --script "${SCRIPT}" --seed 7
                        --data-dir "${WORK}/saved" --offline
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE result ERROR_VARIABLE log)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed game ended with ${result}:\n${log}")
endif()
