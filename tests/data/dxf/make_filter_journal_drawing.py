# Writes the DXF drawing that the import journal reads, in millimetres:
#   lines (0,0)-(254,0) and (0,0)-(0,127) on "Walls" (red, off),
#   an arc about (508,0) of radius 25.4 from 0 to 90 degrees and a circle
#   about (762,0) of radius 50.8 on "Doors",
#   a text "Plan" at (0,254) of height 12.7 on "Doors",
#   a block "Door" of one line (0,0)-(25.4,0) and its reference at
#   (1016,0) on "Doors",
#   a linear dimension from (0,-50.8) to (254,-50.8) on "Walls".
import sys
import ezdxf

doc = ezdxf.new("R2000")
doc.header["$INSUNITS"] = 4
walls = doc.layers.add("Walls", color=1)
walls.off()
doc.layers.add("Doors", color=5)
msp = doc.modelspace()
msp.add_line((0, 0), (254, 0), dxfattribs={"layer": "Walls"})
msp.add_line((0, 0), (0, 127), dxfattribs={"layer": "Walls"})
msp.add_arc((508, 0), 25.4, 0, 90, dxfattribs={"layer": "Doors"})
msp.add_circle((762, 0), 50.8, dxfattribs={"layer": "Doors"})
msp.add_text("Plan", dxfattribs={"layer": "Doors", "height": 12.7, "insert": (0, 254)})
door = doc.blocks.new("Door")
door.add_line((0, 0), (25.4, 0))
msp.add_blockref("Door", (1016, 0), dxfattribs={"layer": "Doors"})
dim = msp.add_linear_dim(base=(0, -76.2), p1=(0, -50.8), p2=(254, -50.8), dxfattribs={"layer": "Walls"})
dim.render()
doc.saveas(sys.argv[1])
