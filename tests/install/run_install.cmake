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
  execute_process(COMMAND dpkg-deb -x "${deb}" "${WORK}/root" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x ended with ${result}")
  endif()
  set(root "${WORK}/root/usr")
else()
  message(FATAL_ERROR "MODE must be prefix or deb")
endif()

foreach(file bin/tarnhollow share/tarnhollow/levels.toml share/applications/tarnhollow.desktop
             share/icons/hicolor/256x256/apps/tarnhollow.png)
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

# Run from somewhere else, so nothing is found by the working folder either.
execute_process(COMMAND "${root}/bin/tarnhollow" --headless --script "${SCRIPT}" --seed 7
                        --data-dir "${WORK}/saved" --offline
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE result ERROR_VARIABLE log)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed game ended with ${result}:\n${log}")
endif()
