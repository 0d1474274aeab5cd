# Installs the build into a throw-away prefix and checks what a desktop sees
# there: the program, a launcher entry and metainfo that the validators accept,
# and the icon the entry names, scalable and in PNG sizes.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(desktop "${PREFIX}/share/applications/${APP_ID}.desktop")
set(metainfo "${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml")
foreach(path "${PREFIX}/bin/lumora" "${desktop}" "${metainfo}"
             "${PREFIX}/share/icons/hicolor/scalable/apps/${APP_ID}.svg"
             "${PREFIX}/share/icons/hicolor/48x48/apps/${APP_ID}.png"
             "${PREFIX}/share/icons/hicolor/256x256/apps/${APP_ID}.png")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

file(STRINGS "${desktop}" icon_line REGEX "^Icon=")
file(STRINGS "${desktop}" exec_line REGEX "^Exec=")
if(NOT icon_line STREQUAL "Icon=${APP_ID}" OR NOT exec_line MATCHES "^Exec=lumora( |$)")
  message(FATAL_ERROR "the entry names another icon or program: ${icon_line} ${exec_line}")
endif()

execute_process(COMMAND desktop-file-validate "${desktop}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
execute_process(COMMAND appstreamcli validate --no-net "${metainfo}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate: ${out}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
