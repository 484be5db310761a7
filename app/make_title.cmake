# The title picture of the start screen: a 64 x 42 bottle-cap mosaic of an embedded picture, made
# by corvane-cli from the embedded cap library, drawn 640 pixels wide.
# Run as: cmake -DCLI=... -DPICTURE=... -DCONTENT=... -DWORK=... -DOUT=... -P make_title.cmake
# When the picture, the library archive and this script are what they were for the last picture,
# the picture is kept (and not touched, so nothing that embeds it is built again).
file(SHA256 ${PICTURE} picture_digest)
file(SHA256 ${CONTENT} content_digest)
file(SHA256 ${CMAKE_CURRENT_LIST_FILE} script_digest)
set(digest "${picture_digest}-${content_digest}-${script_digest}")
set(stamp ${OUT}.stamp)
if(EXISTS ${OUT} AND EXISTS ${stamp})
  file(READ ${stamp} last)
  if(last STREQUAL digest)
    return()
  endif()
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{CORVANE_USER_DIR} ${WORK}/user)
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(
  COMMAND ${CLI} mosaic --picture ${PICTURE} --cols 64 --rows 42 --seed 1911
          --project ${WORK}/project --out ${WORK}/full.jpg
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "title picture: corvane-cli mosaic failed (${result})")
endif()
execute_process(
  COMMAND ${CLI} render ${WORK}/project --canvas 640 --out ${WORK}/title.png
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "title picture: corvane-cli render failed (${result})")
endif()
file(COPY_FILE ${WORK}/title.png ${OUT} ONLY_IF_DIFFERENT)
file(WRITE ${stamp} "${digest}")
file(REMOVE_RECURSE ${WORK})
