# Renders one palette picture source into its two button pictures: the
# normal look <id>.png and the pressed look <id + 12000>.png, each 30 x 24.
#   cmake -DSOURCE=<id>-<name>.svg -DOUT_DIR=<dir> -DRSVG=<rsvg-convert> -P render_picture.cmake
get_filename_component(name "${SOURCE}" NAME_WE)
string(REGEX MATCH "^-?[0-9]+" id "${name}")
math(EXPR pressed_id "${id} + 12000")
file(READ "${SOURCE}" svg)
# The drawing inside the source's <svg> element.
string(REGEX REPLACE "^.*<svg[^>]*>" "" glyph "${svg}")
string(REGEX REPLACE "</svg>.*$" "" glyph "${glyph}")

set(head "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"24\" viewBox=\"0 0 30 24\">
<defs><linearGradient id=\"face\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">")
# Raised: a light face, light upper and left edges, dark lower and right.
set(normal "${head}<stop offset=\"0\" stop-color=\"#f7f7fb\"/><stop offset=\"1\" stop-color=\"#d6d6e2\"/></linearGradient></defs>
<rect x=\"0\" y=\"0\" width=\"30\" height=\"24\" fill=\"url(#face)\"/>
<path d=\"M0.5 23.5 V0.5 H29.5\" fill=\"none\" stroke=\"#ffffff\"/>
<path d=\"M0.5 23.5 H29.5 V0.5\" fill=\"none\" stroke=\"#6c6c84\"/>
${glyph}</svg>
")
# Pressed: a darker face, the edges exchanged, the drawing one pixel in.
set(down "${head}<stop offset=\"0\" stop-color=\"#a6a6c0\"/><stop offset=\"1\" stop-color=\"#c8c8da\"/></linearGradient></defs>
<rect x=\"0\" y=\"0\" width=\"30\" height=\"24\" fill=\"url(#face)\"/>
<path d=\"M0.5 23.5 V0.5 H29.5\" fill=\"none\" stroke=\"#55556c\"/>
<path d=\"M0.5 23.5 H29.5 V0.5\" fill=\"none\" stroke=\"#ececf4\"/>
<g transform=\"translate(1 1)\">${glyph}</g></svg>
")
file(WRITE "${OUT_DIR}/${id}.svg" "${normal}")
file(WRITE "${OUT_DIR}/${pressed_id}.svg" "${down}")
foreach(out ${id} ${pressed_id})
  execute_process(COMMAND "${RSVG}" -w 30 -h 24 -o "${OUT_DIR}/${out}.png" "${OUT_DIR}/${out}.svg"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "rsvg-convert failed on ${SOURCE}")
  endif()
  file(REMOVE "${OUT_DIR}/${out}.svg")
endforeach()
