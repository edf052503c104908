# cmake -DRSVG_CONVERT=... -DSVG=in.svg -DPNG=out.png -P rasterize_if_newer.cmake
# Draws PNG from SVG when the SVG is newer (or PNG is missing); otherwise only marks PNG as up to
# date, so the build does not ask again until the generator runs once more.
if(NOT EXISTS "${PNG}" OR "${SVG}" IS_NEWER_THAN "${PNG}")
  execute_process(COMMAND "${RSVG_CONVERT}" --format=png -o "${PNG}.part" "${SVG}"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    file(REMOVE "${PNG}.part")
    message(FATAL_ERROR "rsvg-convert failed on ${SVG}: ${rc}")
  endif()
  file(RENAME "${PNG}.part" "${PNG}")
else()
  file(TOUCH_NOCREATE "${PNG}")
endif()
