// The app tests' helper: the program's own start-up, headless, then one job.
//   app_helper write PATH   writes a drawing of three lines and two circles
//                           with the native writer, then quits
//   app_helper write-texts PATH
//                           writes a drawing of a screen text, a plane text
//                           in the stick font, a curve text on a line and a
//                           box text with the native writer, then quits
//   app_helper write-views PATH
//                           writes a sheet of two drawing views with the
//                           native writer: a standard view at scale 0.5 and
//                           a detail view at scale 2 with its name and scale
//                           shown, each with lines linked to it by hand as
//                           its generated curves, then quits
//   app_helper write-drilled-view PATH
//                           writes a block 2 x 1 x 1 on the origin drilled
//                           through along y, a standard view of it in line
//                           mode 7 framed at (3, 2)-(7, -2) with its exact
//                           hidden lines projected onto its plane through
//                           the origin, and a horizontal dimension
//                           attached to the view's first curve of a model
//                           edge, then quits
//   app_helper write-drilled-view-left PATH
//                           the same with the frame at (-7, 2)-(-3, -2)
//                           and the block's curves centred in it
//   app_helper pages PATH   opens the document and prints "pages DONE ROWS
//                           COLUMNS size MODE WIDTH HEIGHT": the printer
//                           pages of its drawing size, the size's set-up
//                           mode and its width and height in inches
//   app_helper print PATH   opens the document and prints it (File, Print,
//                           the print dialog answering OK)
//   app_helper write-face-material-block PATH
//                           writes a block 2 x 2 x 2 whose top face has the
//                           shipped material "Misc.Plain", then quits
//   app_helper write-render-settings-solids PATH
//                           writes two blocks 2 x 2 x 2, from the origin
//                           and from (-4, 0, 0): the first's history
//                           container has the shipped "Metals.Gold" as its
//                           main material and "Plastic.GlossyRed" on its
//                           top face; the document's render settings have
//                           the sun on (latitude 50, longitude 8, zone 1,
//                           21 June 2024 at 14:30), an environment map on
//                           (a latitude-longitude picture "sky.png") and
//                           the wireframe settings on, then quits; render
//                           settings dump as " settings" with those fields
//   app_helper write-box PATH
//                           writes a drawing of one box 2 x 2 x 2 from
//                           (1, 0, 0), then quits
//   app_helper write-grey-box PATH
//                           the same box in a mid grey (170, 170, 170)
//   app_helper write-light-symbols PATH
//                           writes a block 2 x 2 x 2 among a distant, a
//                           point, a spot and an ambient light, a straight
//                           line light and an area light on a mesh,
//                           then quits
//   app_helper dump-regen PATH
//                           opens the document, regenerates every drawing
//                           view with its exact hidden lines at once, then
//                           dumps as "dump" does
//   app_helper write-linked-dimension PATH
//                           writes a drawing of two lines and a horizontal
//                           dimension of the first one's ends, linked to it
//   app_helper write-dimensions PATH
//                           writes a drawing of one horizontal dimension per
//                           standard (its value text composed, a plus-minus
//                           tolerance on every second one) and a GD&T frame
//                           with the native writer, then quits
//   app_helper write-path PATH
//                           writes a drawing of a short line along X and
//                           a spline to copy it along, then quits
//   app_helper write-dimension-tools PATH
//                           writes the dimension tools' drawing: a slanted
//                           line, a full circle, a half circle, a level line
//                           and three small circles inside the fresh
//                           window's view, then quits
//   app_helper write-dimension-tools-dimensioned PATH
//                           the same after a horizontal dimension of the
//                           level line, the document's first entity
//   app_helper write-plane-stations PATH
//                           writes a line 8 long along +x from (-6, -1),
//                           then quits
//   app_helper write-variables PATH
//                           writes the drawing of "write" with two user
//                           variables and their relation, then quits
//   app_helper write-hatches PATH
//                           writes a group of four lines around the square
//                           (-4, 0)-(-2, 2), a polygon (5, 0)-(6, 1) in a
//                           group of its own, a circle of radius 1 at the
//                           origin and two squares of lines, (0, 3)-(1, 4)
//                           and (2, 3)-(3, 4), each hatched with "ISOIron",
//                           then quits; a hatch dumps as " hatch" with its
//                           pattern name, scale, rotation, layer count,
//                           segment count and boundary ids, its own id
//                           first, and the box of its segments ("span
//                           x0 y0 x1 y1") after the boundary ids
//   app_helper write-hatched-circle PATH
//                           writes a circle of radius 2 at the origin
//                           hatched with "ISOIron" at scale 8 (its lines 1
//                           apart), then quits
//   app_helper hatch-dialog opens the cross-hatch dialog and prints the
//                           screen centres of its rotation field and its
//                           Apply button ("rotation H V", "apply H V") and
//                           of its hatch list's second row ("hatchrow H V")
//   app_helper write-exchange-drawing PATH
//                           writes lines, a circle, an arc and texts on the
//                           layers "Walls" and "Doors", and a definition
//                           "bolt" with two instances, then quits
//   app_helper write-illustrator-drawing PATH
//                           writes two polylines and a line on the layers
//                           "Walls" and "Doors" and a text on "Doors", then
//                           quits
//   app_helper write-pdf-pages-drawing PATH
//                           writes a box with its name inside on each of
//                           the layers "Plan", "Electrical" and "Details"
//                           (PLANTEXT 4 by 2 inches at the origin,
//                           ELECTEXT 5 by 3 at (1, 3), DETAILTEXT 3 by 1 at
//                           (0, 7)), then quits
//   app_helper pdf-options-layout PATH
//                           opens the document and the PDF options dialog
//                           as the export dialog's Options button does and
//                           prints, in screen pixels, the rectangles of its
//                           controls ("control ID LEFT TOP RIGHT BOTTOM"),
//                           the centre of each layer row's check box
//                           ("layerNAME H V") and of each page row
//                           ("pageN H V"), then cancels it
//   app_helper pdf-options-kept PATH
//                           opens the document and prints the PDF pages its
//                           window keeps, one a line ("page K LAYER... autofit
//                           A width W height H"), then their units ("units U")
//   app_helper entity-layers PATH
//                           opens the document and prints each entity's
//                           type, sub-kind and layer name, one a line
//   app_helper count PATH   opens the document as the command line would and
//                           prints "lines=L circles=C groups=G members=M"
//   app_helper crash        changes the untitled drawing, lets the recovery
//                           copy be prepared, then dies of a segmentation fault
//   app_helper layout       prints, in screen pixels, the centres of the 2D
//                           tools palette's items 1 to 3 and the content
//                           rectangle of the drawing window, as a journal
//                           sees them, and the model points of the content's
//                           pixels (0, 0) and (100, 100), and the mesh
//                           palette's items ("palette 110 I NAME") with
//                           their centres ("meshitem I H V"); the centres
//                           of the solids palette's items ("solids ITEM H V")
//                           and of each sub-palette's items where it opens
//                           under its held item ("solsub ITEM N H V NAME");
//                           the same for the surface palette ("surfaces
//                           ITEM H V NAME", "surfsub ITEM N H V NAME"); the
//                           assembly palette's items ("assembly ITEM H V
//                           NAME"); the drawing view palette's items
//                           ("palette 150 I NAME") with their centres
//                           where it shows ("viewitem I H V"); the
//                           light palette's items where it shows
//                           ("lightitem I H V")
//   app_helper record JOURNAL PATH STEP...
//                           opens the document and records a journal while
//                           a second thread works the program through SDL as
//                           a user would: each STEP is a click at screen
//                           pixels "H,V" or "ctrl+C" for a command key
//                           (ctrl+s saves, ctrl+q quits)
//   app_helper write-assembly PATH
//                           writes a base plate with a block mated onto it
//                           and one aligned with its front face
//   app_helper dump PATH    opens the document and prints each entity: its
//                           type, sub-kind and defining points, its pen
//                           (width, colour, pattern, start arrowhead, then
//                           "arrow" and the arrow length and width); a free-form
//                           surface adds " surf", its parameter block (I1
//                           to R7), its parents in link order as id:kind,
//                           its face count and its area, the gap to its
//                           parent curves, whether it is closed and its
//                           volume; a mesh adds
//                           " mesh" with its sub-kind, grid rows, density,
//                           extrusion vector and vertex and facet counts,
//                           " first" and its first vertex, " parents" and
//                           each parent as kind:y of its first point; a text adds
//                           " text" with its string, family, height,
//                           angle, kind, justification and style (a box
//                           text then " long" and its long text's
//                           length); a drawing view adds " view" with its
//                           kind, modes, scale, frame, name, frozen state,
//                           its children per link kind, the edge ids of
//                           its generated curves and whether it is due; an
//                           entity owned by a view adds " inview" and the
//                           view's id; a dimension
//                           adds " dimension" with its kind, standard label,
//                           tolerance type, text placement, arrow type and
//                           value and tolerance decimals, its texts as
//                           slot:"text" and
//                           the curves it is attached to as
//                           " on ID:EDGE:DELETED", then its name
//                           (" name \"NAME\"");
//                           an attribute set or bill-of-materials record
//                           adds " attributes" with its name, capacity,
//                           fields as label:kind:value:"text", its parts'
//                           ids and a record's live table pieces;
//                           a constraint its kind, ids, parameters and value
//                           and the ids of the entities it ties (" ties ...");
//                           a sketch its plane and layers (then every layer
//                           follows); a solid adds " solid" with its state
//                           byte, option words, values, first and second
//                           reference ids, its parents as kind:order:id,
//                           its face and edge ids, its records as
//                           id:value1:value2:face1:face2:flag1:flag2, its
//                           first axis vector, its body's volume and its
//                           three analysis overlays' switches
//                           (" overlays C D E");
//                           then the variables and the relations
//   app_helper labels       shows each of the program's dialogs once, draws
//                           it, and prints "NAME: control ID: "TEXT"" for
//                           every text that was cut to fit its control, the
//                           same for the QuickBar with the tools' labels, and
//                           "checked N" at the end
//   app_helper centres PATH opens the document and prints each shown solid
//                           with a body as "centre ID SUBTYPE X Y Z", its
//                           body's centre of mass
//   app_helper unit         prints the document unit ("unit=N") and quits
//   app_helper grid         prints the grid's major and snap spacings along
//                           X and whether the grid is shown
//                           ("grid dx=D snap=S shown=0|1") and quits
//   app_helper write-three-boxes PATH
//                           writes three identical 2 x 3 x 4 blocks of
//                           steel, then quits
//   app_helper write-two-lines PATH
//                           writes a drawing of two lines, then quits
//   app_helper write-two-dimensions PATH
//                           writes a drawing of two horizontal dimensions,
//                           texts over the line, whose text offsets and
//                           upper tolerances differ
//   app_helper edit-object-dimension-layout
//                           as edit-object-layout, for the dimension page's
//                           text offset and upper tolerance fields and Apply
//   app_helper dimension-layout PATH
//                           opens the drawing and prints each dimension as
//                           "dimension OFFSET UPPER X Y", its text offset,
//                           upper tolerance and value text's anchor
//   app_helper edit-object-layout
//                           prints the Window menu position of the Edit
//                           Object item ("windowitem N") and the screen
//                           rectangles of the opened dialog's colour and
//                           layer lists and Apply button ("control ID L T R
//                           B") and the centre of its Attributes tab behind
//                           a geometry tab ("attributestab H V"), then quits
//   app_helper write-arcs-and-spline PATH
//                           writes two arcs of radius 1 with different start
//                           angles and a through-point spline, left of the
//                           view's middle, then quits
//   app_helper edit-object-geometry-layout
//                           prints the screen rectangles of the opened Edit
//                           Object dialog's arc diameter field, spline point
//                           X field and Apply button ("control ID L T R B"),
//                           then quits
//   app_helper edit-object-view-layout
//                           prints the Window menu position of the Edit
//                           Object item ("windowitem N") and the screen
//                           rectangles of the opened dialog's drawing view
//                           scale field and Apply button ("control ID L T R
//                           B"), then quits
//   app_helper bom-dialog-layout PATH
//                           opens the drawing and the attribute dialog and
//                           prints the Window menu position of its item
//                           ("windowitem"), the screen centres of its first
//                           value fields ("value0" ...) and of its Apply,
//                           Make Table and Export buttons, its frame's
//                           corners and the pixel of the model point
//                           (-4, -1, 0) ("corner")
//   app_helper rendered-views-shot PATH PNG
//                           opens the document, regenerates its
//                           photo-rendered drawing views with their renders,
//                           fits the window to them and writes the screen
//                           to PNG
//   app_helper play-screen-shot JOURNAL PATH PNG
//                           plays the journal over the document and writes
//                           the screen it leaves to PNG
//   app_helper play-edit-object-shot JOURNAL PATH PNG
//                           plays the journal over the drawing, then picks a
//                           face the part's extrusion made, opens the Edit
//                           Object dialog on it and writes the screen to PNG
//   app_helper prefs-layout opens the preferences dialog and prints, in
//                           screen pixels, the centres of the category row
//                           "Units", of the unit drop-down, of its item for
//                           millimetres when it is open, of the category row
//                           "Grid", of the labels before its major spacing
//                           and snap divisions along X, of its "Show grid at
//                           start" box, and of OK
//   app_helper duplicate-dialog-layout KIND
//                           opens the polar, linear or cylindrical duplicate
//                           dialog (KIND polar, linear, cylindrical) as its
//                           tool does and prints, in screen pixels, the
//                           centres of its count field ("copies"), its rings
//                           or rows field ("rings"), the cylindrical turn
//                           angle ("turn") and OK ("ok"), then cancels it
//   app_helper gdt-dialog-layout opens the GD&T dialog as the frame tool
//                           does and prints, in screen pixels, the top left
//                           of its tabs ("tabs H V"), the centres of the
//                           feature page's row 1 tolerance field and datum
//                           button and of OK ("tolerance", "datums", "ok"),
//                           then of the datum dialog where a click on that
//                           button opens it: its single-datum radio, its
//                           first letters field and its OK ("single",
//                           "letters", "datumok")
//   app_helper export-dialog-layout [import]
//                           opens the export dialog as File > Export does
//                           (the import dialog with "import") and prints,
//                           in screen pixels, a point on the title of its
//                           second tab ("softwaretab") and the centre of the
//                           first row of that tab's list ("firstapp"), and
//                           each row's place in that list ("appNAME N 0"),
//                           and the export's selected-only box
//                           ("selectedonly")
//   app_helper tools-palette draws the tools palette and prints the skin in
//                           force and a checksum of the palette's port
//                           ("skin=NAME pixels=SUM")
//   app_helper write-planes PATH
//                           writes a drawing of a clip plane facing the
//                           view, its side 120 pixels with its
//                           origin on the drawing's pixel (300, 200), its
//                           handles shown, and a block that the plane cuts,
//                           clear of the plane's origin and handles, then
//                           quits
//   app_helper write-solids PATH
//                           writes a document of solids: a block and a
//                           cylinder primitive, a plain solid, and a chain
//                           of a block and a fillet on one of its edges,
//                           then quits
//   app_helper write-fillet-part PATH
//                           writes a part "Part": a 2-unit block "Block"
//                           and a fillet "Fillet" of radius 0.25 on its
//                           top front edge, then quits
//   app_helper write-drilled-fillet-part PATH
//                           writes a part "Part": a 4 x 4 x 1 block "Block"
//                           from the origin, a hole "Hole" of diameter 1
//                           through the middle of its top face with its
//                           location point, and a fillet "Fillet" of
//                           radius 0.25 on the top front edge of the
//                           drilled body, then quits
//   app_helper edit-object-block-layout PATH
//                           opens the drawing, selects its block as its
//                           design explorer row does, opens the Edit Object
//                           dialog and prints where the Window menu holds
//                           its item ("windowitem N 0") and the screen
//                           points of the block page's height field, of
//                           Apply and of Cancel ("height H V", "apply H V",
//                           "cancel H V"), then quits
//   app_helper write-two-edge-fillet PATH
//                           writes a 4 x 4 x 2 block at (-9, -2, 0) and a
//                           fillet of radius 0.5 on its two top edges along
//                           X, then quits
//   app_helper edit-object-blend-layout PATH
//                           opens the drawing, selects its fillet, opens the
//                           Edit Object dialog and prints the screen centre
//                           of the second row of the blend page's edge list
//                           ("row H V") and the rectangles of its first
//                           value field and of Apply ("control ID L T R B"),
//                           then quits
//   app_helper material-colours PATH
//                           prints the colour role of each render
//                           properties' material: its shader's name, whether
//                           it has a "colour" argument and that colour in 0
//                           to 255, and its "file name" argument where it
//                           has one ("colour \"NAME\" READ R G B" and
//                           ' file "VALUE"'), then quits
//   app_helper material-editor-layout PATH
//                           opens the drawing and the material editor on a
//                           plain material as the object menu's Edit
//                           Material does and prints the rectangles of its
//                           colour page's red field, of OK and of Cancel
//                           ("control ID L T R B"), then quits
//   app_helper sketch-settings-layout PATH
//                           opens the drawing and the sketch settings on the
//                           render world's current sketch preset as the
//                           sketch styles submenu opens them and prints the
//                           rectangles of its add button, OK, Cancel and the
//                           line width's field ("control ID L T R B", the
//                           field as id 0), then quits
//   app_helper advanced-settings-layout PATH
//                           opens the drawing and the advanced render
//                           settings as the Render menu opens them and
//                           prints the rectangles of the anti-aliasing box,
//                           the oversampling field (which it enables),
//                           the save-preset button, OK and Cancel ("control
//                           ID L T R B"), then quits
//   app_helper render-preset NAME
//                           loads the preset with the render world's preset
//                           loader and prints each preset key with the
//                           value the world holds ("value KEY V"), then quits
//   app_helper sketch-menu
//                           prints the sketch styles submenu as start-up
//                           fills it: each entry's position, whether it is
//                           enabled and its label ("sketchitem P E LABEL"),
//                           then quits
//   app_helper render-dialogs-layout PATH
//                           opens the drawing and prints the rectangles of
//                           the sun light settings' city list, add-city and
//                           orientation buttons, start year and day and OK,
//                           of the add-city dialog's fields and OK, of the
//                           orientation dialog's fields and OK, of the
//                           wireframe settings' edge weight list and OK and
//                           of the last image's type list and OK ("control
//                           DIALOG ID L T R B", DIALOG sun, city, north, wire
//                           or image), and the PNG item's place in the type
//                           list ("pngitem N"), then quits
//   app_helper envmap-dialog-layout
//                           prints the rectangles of the environment map
//                           settings' type list, first image list, library
//                           button and OK, and of the add-to-library name
//                           dialog's field and OK ("control DIALOG ID L T R
//                           B", DIALOG env or name), and the first picture
//                           of the image list ("imageitem N NAME"), then quits
//   app_helper render-library-layout PATH
//                           opens the drawing, the render library on its
//                           materials moved into the drawing window's
//                           bottom left corner, and prints the place of
//                           Window item 15 in the menu ("windowitem N"), the
//                           middle of each cell in view ("cell FULLNAME H
//                           V") and the screen point over the middle of the
//                           first solid's top ("solid H V"); the library's
//                           place and materials stay for the next run, then
//                           quits
//   app_helper render-library-menu-layout PATH
//                           opens the drawing and Window > Render Library
//                           and prints the item's place in the Window menu
//                           ("windowitem N"), the rectangles of the browser's type
//                           list and grid ("control library ID L T R B",
//                           grid id 101 the cells' rectangle), the decal
//                           library's place in the type list ("decalsitem
//                           N"), the new-decal dialog's name and category
//                           fields, mask and logo image lists and OK
//                           ("control decal ..."), the shipped checker's place
//                           in the logo list once the mask is a factor
//                           ("logoitem N") and the add-material dialog's
//                           category and name fields and OK ("control
//                           addmat ..."), then quits
//   app_helper render-library-list
//                           prints the decals and materials the render
//                           library lists ("entry KIND CATEGORY NAME PATH"),
//                           then quits
//   app_helper render-image-size PATH
//                           opens the drawing, renders its view into the
//                           window as Render > Preview Shadows Off does and
//                           prints the last image's size ("size W H"), then
//                           quits
//   app_helper image-size FILE
//                           reads the image file through the image library
//                           and prints its size ("size W H"), then quits
//   app_helper material-editor-shot PATH PNG
//                           opens the drawing and the material editor on a
//                           plain material, shows the reflectance's diffuse
//                           factor on its real page and the preview of the
//                           sphere, and writes the screen to PNG, then quits
//   app_helper blend-page-shot PATH PNG
//                           opens the drawing, selects its fillet, opens the
//                           Edit Object dialog, chooses the second row of the
//                           blend page's edge list (its edge highlighted) and
//                           writes the screen to PNG, then quits
//   app_helper write-light-and-glass-block PATH
//                           writes the 10-unit block of write-block-and-
//                           sheet with the shipped material "Glass.Clear"
//                           and a point light of intensity 0.75 at
//                           (-7.5, 0, 4), beside the block, then quits
//   app_helper edit-object-light-material-layout PATH
//                           opens the drawing, selects its light, opens the
//                           Edit Object dialog and prints the rectangles of
//                           the light page's intensity field and of Apply
//                           ("control ID L T R B"); then selects its block
//                           and prints the screen point of the material
//                           page's tab ("materialtab H V") and, that tab
//                           chosen, the rectangle of the transparency field,
//                           then quits
//   app_helper edit-object-plane-display-layout PATH
//                           opens the drawing, selects its plane surface,
//                           opens the Edit Object dialog and prints the
//                           rectangles of the plane page's normal fields
//                           and of Apply ("control ID L T R B"); then
//                           selects its block and prints the screen centre
//                           of the display page's tab ("displaytab H V")
//                           and, that tab chosen, the rectangle of the
//                           curvature overlay's box, then quits
//   app_helper blend-records PATH
//                           prints each blend's edge records ("record ID
//                           VALUE") and its volume ("volume V"), then quits
//   app_helper write-bracket-part PATH
//                           writes a part "Bracket" of a feature chain as
//                           the solid tools leave it: a 4 x 3 rectangle of
//                           lines at z 0 and its profile region, extruded 1
//                           up, a through hole of diameter 1 at (2, 1.5)
//                           with its location point, and a fillet of radius
//                           0.25 on the top front edge; beside it a
//                           construction line and the two drawing views of
//                           write-views with their curves, then quits
//   app_helper write-boss-part PATH
//                           writes a part of a 40 x 40 x 2 plate "Plate"
//                           from (-20, -20, 0) and a round boss of radius 2
//                           and height 3 on its top at (10, 0), united as
//                           "Boss", then quits
//   app_helper feature-rows PATH
//                           opens the drawing, selects everything as Edit,
//                           Select All does and shows the design explorer
//                           on its Feature Tree tab: per row "row NAME H V"
//                           (the middle of its label in screen pixels) and
//                           "suppress N" and "remove N" (the places of
//                           Suppress and of the removal in its menu, 0 when
//                           it has none), then "windowitem N"
//   app_helper write-two-solids PATH
//                           writes a document of a block and a cylinder,
//                           then quits
//   app_helper write-hidden-line-solids PATH
//                           writes a drilled block 40 x 20 x 20 on the
//                           origin and a 20-unit cube at x 50 with its
//                           upright edges rounded, then quits
//   app_helper write-overlapping-boxes PATH
//                           writes a document of two blocks that share a
//                           unit cube, then quits
//   app_helper write-split-cutters PATH
//                           writes the 10-unit block of write-block-and-
//                           sheet and a plane of normal +z
//                           through (-7.5, 0, 2), its square of half side 1
//                           beside the block, then quits
//   app_helper write-block-and-sheet PATH
//                           writes a document of a 10-unit block standing
//                           on the origin (x and y from -5 to 5, z from 0
//                           to 10) and, made after it, a flat free-form
//                           sheet ruled between the top face's front and
//                           back edges, lying on its edges, then quits
//   app_helper write-belted-block PATH
//                           writes a document of a 4-unit block standing on
//                           (-2, 1.5, 0) (x from -4 to 0, y from -0.5 to
//                           3.5, z from 0 to 4) and, made after it, four
//                           lines round its sides half way up (z = 2),
//                           then quits
//   app_helper write-block-and-curve-above PATH
//                           writes the 10-unit block of write-block-and-
//                           sheet and a line 2 above its top face, from
//                           (-3, 0, 12) to (3, 0, 12), then quits
//   app_helper write-surface-edit PATH
//                           writes a flat free-form sheet ruled between the
//                           lines x = -2 and x = 2 (y from -2 to 2, z = 0)
//                           and a line from (-3, -1, -1) to (3, 1, 1) that
//                           crosses it at the origin, and a line across it
//                           from (0.5, -3, 0) to (0.5, 3, 0), then quits
//   app_helper write-surface-cut PATH
//                           writes the document of write-surface-edit and
//                           then a plane of normal (1, 0, 1) through
//                           (-1, 0, 0), a square of half side 1, then quits
//   app_helper write-surface-cover PATH
//                           writes the document of write-surface-edit and
//                           then the lines (2, 2)-(2, 5), (2, 5)-(-2, 5)
//                           and (-2, 5)-(-2, 2) at z = 0, then quits
//   app_helper write-box-faces PATH
//                           writes the six faces of a block of side 2 as
//                           six separate sheets, without the block, then
//                           quits
//   app_helper write-surface-sheets PATH
//                           writes the sheet of write-surface-edit with its
//                           rails and three more sheets ruled the same way,
//                           each after its rails: one slanted from x = 0
//                           (z = -0.5) to x = 4 (z = 1.5) over y from -2 to
//                           2, crossing the first along x = 1; one over x
//                           from -2 to 2 and y from 4 to 8 at z = 2; one
//                           over x from -4 to -1 and y from 1 to 3 at
//                           z = 0; then two bicubic patches of side 2 over
//                           y from -1 to 1, from x = -9 (raised inside by
//                           0.5) and from x = -6.6 (lowered by 0.5); then
//                           two ruled sheets over y from 2 to 5, a floor
//                           over x from -9 to -6 at z = 0 and a slope from
//                           its edge x = -6 up to x = -4.5 (z = 1.5), then
//                           quits
//   app_helper write-sketch-box PATH
//                           writes a document of a 2 x 2 x 2 block on the
//                           origin with a sketch on its top face holding one
//                           line that runs past the face, then quits
//   app_helper write-rectangle-sketch PATH
//                           writes a document of a free sketch of the XY
//                           plane: four lines from (-2, -1) by (1.8, -0.9),
//                           (1.9, 1.1) and (-2.1, 1) back to the start,
//                           constrained to a rectangle (horizontal, vertical
//                           and coincident constraints), and a driving
//                           horizontal dimension "D1" of the first line with
//                           its text at (0, -2) and the variable "D1", then
//                           quits
//   app_helper write-constraint-box PATH
//                           writes a document of a 2 x 2 x 2 block on the
//                           origin alone, then quits
//   app_helper write-constraint-sketch PATH
//                           writes a document of a free sketch of the XY
//                           plane holding a slanted line from (-3, 1) to
//                           (-1, 2) and two circles about (1.5, 2) and
//                           (3, 2) of radii 0.5 and 0.8, then quits
//   app_helper write-symbol PATH
//                           writes a symbol definition "bolt" with its base
//                           on the origin whose one member, a line from the
//                           origin to (1, 0), is parked on the symbol layer,
//                           then quits
//   app_helper write-hot-button PATH
//                           writes a drawing of a second user layer
//                           "second" and a hot button labelled "HOT" on the
//                           drawing's pixel (300, 200) whose click makes the
//                           next user layer the work layer, then quits
//   app_helper constraint-layout
//                           prints the centres of the constraint palette's
//                           items once Window item 20 has shown it
//                           ("constraints ITEM H V NAME") after the Window
//                           menu's position of item 20 ("windowitem N"),
//                           then once sketch mode has filled it
//                           ("sketchconstraints ITEM H V NAME")
//   app_helper equation-layout PATH
//                           opens the drawing, prints the Window menu's
//                           position of item 21 ("windowitem N"), shows the
//                           equation dialog as that item does and prints its
//                           grid's row count ("rows N") and the screen centre
//                           of each cell of its first four rows ("cell ROW
//                           COL H V", columns name, value, expression)
//   app_helper standards-layout
//                           opens the standards dialog as the Dimension
//                           menu's Standards item does and prints the screen
//                           centres of its Save As, Save and Delete buttons
//                           and of its standards drop-down ("saveas H V",
//                           "save", "delete", "standards"), then closes it
//   app_helper standards-menu
//                           prints the Standards submenu as start-up leaves
//                           it, an entry a line ("standard POSITION CHECKED
//                           LABEL")
//   app_helper symbol-layout
//                           prints the Window menu's position of item 7
//                           ("windowitem N"), the centres of the symbol
//                           palette's items once that item has shown it
//                           ("symbolitem I H V") and of the symbol manager's
//                           buttons ("new H V", "edit", "delete", "ok"),
//                           its rename button and field ("rename",
//                           "renametext") and its first three rows over
//                           three definitions ("row0" to "row2")
//   app_helper pixel PATH X Y Z
//                           opens the drawing as a journal's program does and
//                           prints the screen pixel of the model point in
//                           its drawing window ("pixel H V")
//   app_helper view-pixel PATH ID X Y Z
//                           the same for a point of the content of the
//                           drawing view whose entity id is ID (its curves
//                           lie in model coordinates), seen through that
//                           view as the sheet draws it ("pixel H V")
//   app_helper write-symbols PATH
//                           writes a drawing of the definitions "bolt" (with
//                           one instance at (5, 5, 0)), "nut" and "pin", then
//                           quits
//   app_helper tools-place   prints where the tools palette is, as start-up
//                           put it from the stored layout ("tools L T", its
//                           content's top-left) and the middle of its title
//                           bar ("title H V"), the edges it collapses to
//                           ("collapse T R B L", 1 for each), then quits
//   app_helper write-empty PATH
//                           writes a document without entities, then quits
//   app_helper write-profile PATH
//                           writes a drawing of a unit square of four lines
//                           with its corner on the origin, then quits
//   app_helper write-mesh-profiles PATH
//                           writes three lines from x = -8 to -5 at
//                           y = 4, 3 and 2, and three squares of side 0.8 as
//                           polygons from (-3, -1.5), (-1.5, -1.5) and
//                           (0, -1.5), all on z = 0, then quits
//   app_helper write-ruled PATH
//                           writes a drawing of the ruled surface between
//                           two lines, the first from the drawing's pixel
//                           (200, 150) to (400, 150), the second from
//                           (200, 250) to (400, 250) one unit up, the
//                           surface on a hidden layer, then quits
//   app_helper write-feature-profiles PATH
//                           writes a 6-unit block from (-6, -2, 0), two
//                           circles of radius 1 facing +x on (-7.5, 1, 3)
//                           and (1, 1, 3) and a line from (-8, -1, 3) to
//                           (-8, 3, 3), then quits
//   app_helper write-lip-block PATH
//                           writes the 6-unit block of
//                           write-feature-profiles, a drum of radius 1.2
//                           and height 3 standing on (1.7, 2.5, 0) and a
//                           circle of radius 0.5 facing +z on (-8, 1, 0),
//                           then quits
//   app_helper write-loft-blocks PATH
//                           writes two blocks with 3 x 3 tops, 6 high from
//                           (-7.5, -0.5, 0) and 2 high from (-4, -0.5, 0),
//                           then quits
//   app_helper write-rail-curves PATH
//                           writes two pairs of rail lines, (-8, 0)-(-5, 0)
//                           with (-8, 2)-(-5, 4) and (-3, 0)-(1, 0) with
//                           (-3, 2)-(1, 2), and a circle of radius 1 facing
//                           +x between the starts of each, then quits
//   app_helper write-surface-curves PATH
//                           writes the curves of the surface creation
//                           journals: a square of side 4 on the origin
//                           (bottom, right, top, left; the sides run
//                           along +x and +y), a profile line x = -8 and
//                           an axis line x = -6 (y from 0.5 to 4.5), a
//                           circle of radius 1 facing +x on (-6, -1.5) and
//                           a line from there to (-4, -1.5), then quits
//   app_helper write-surface-sweep-target PATH
//                           writes the curves of write-surface-curves and a
//                           block across the path line: x from -5 to -4.5,
//                           y from -3 to 0, z from -2 to 2, then quits
//   app_helper write-surface-branches PATH
//                           writes the sections of a branched surface
//                           along +x: two circles of radius 4 at x = -3
//                           and x = 0, two of radius 1 at x = 3 centred on
//                           y = -2 and y = 2, then quits
//   app_helper clip-item PATH
//                           prints the object menu's item number of the
//                           clipping-plane switch for the document's first
//                           plane surface ("clip-item N")
//   app_helper play JOURNAL plays the journal as --journal does and prints the
//                           drawing view's name at the moment the playback
//                           announces its end ("complete view=NAME"), then
//                           quits
//   app_helper play-solids JOURNAL
//                           the same, printing at the end the current tool's
//                           palette and the solids palette's item ("tool ID
//                           ITEM"), each solids sub-palette's current item
//                           ("current N ITEM") and the prompt line's
//                           instruction ("prompt TEXT")
//   app_helper play-shading JOURNAL PATH
//                           opens the document, plays the journal and prints
//                           at the end the render options' static, Render
//                           Now and current modes and how many pixels of
//                           the drawing window show shaded faces, the
//                           neutral greys between black and white
//                           ("shading STATIC NOW DRAW grey N of M")
//   app_helper write-shaded-bracket-view PATH
//                           writes the L bracket of the kernel's test bodies
//                           and a front view of it on the sheet, shaded
//                           without edges over its hidden lines with the
//                           hidden edges left out (the drawing wizard's
//                           defaults), zoomed to fill its frame, then quits
//   app_helper write-photo-rendered-view PATH
//                           writes a grey box of the kernel's test bodies
//                           and a photo-rendered standard view of it on the
//                           sheet, seen from a corner, zoomed to fill its
//                           frame, no edges drawn over it, then quits
//   app_helper play-view-colours JOURNAL PATH ROAD [sheet] X Y Z [[sheet] X Y Z ...]
//                           opens the document (with ROAD "2d" the 3-D
//                           library is given up first, as on a display
//                           without one), plays the journal and prints at
//                           its end, for each model point, the colours of
//                           the screen pixels from two left to two right of
//                           where the document's first drawing view maps
//                           it, or the sheet's view for a point after
//                           "sheet" ("colours R G B R G B ...")
//   app_helper write-named-parts PATH
//                           writes a block "Bracket" and a cylinder "Shaft"
//                           of steel, neither carrying a set of attributes,
//                           then quits
//   app_helper view-tools-layout
//                           shows the view tools palette as Window > View
//                           Tools does and prints the menu item's place
//                           ("windowitem N") and each palette item's centre
//                           on the screen ("viewtool NAME H V")
//   app_helper play-windows JOURNAL [PATH]
//                           the same, over the document when one is named,
//                           printing at the end every window on the screen:
//                           "window LAYER SHOWN LEFT TOP RIGHT BOTTOM H V
//                           TITLE" (its frame and the middle of its close box
//                           in screen pixels; the layer 0 for the drawing
//                           windows, 1 floating, 2 modal), then the
//                           prompt line's instruction ("message TEXT") and
//                           the text it shows ("shown TEXT"), the
//                           items of the File, Window, Pen and Planes menus
//                           by place, 1 for enabled ("menu MENU N E TEXT"),
//                           and the layer manager's rows ("layerrow NAME")
//   app_helper play-windows-away JOURNAL [PATH]
//                           as play-windows, the screen printed after the
//                           journal, then again after "away" once the
//                           program went to the background, and after
//                           "back" once it came back
#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <SDL.h>

#include "annotation/hatch.h"
#include "annotation/hatch_catalogue.h"
#include "annotation/picture.h"
#include "annotation/hot_button.h"
#include "annotation/symbol.h"
#include "annotation/symbol_library.h"
#include "app/window_menu.h"
#include "tools/annotation/symbol_manager.h"
#include "tools/annotation/symbol_tools.h"
#include "annotation/text.h"
#include "dimensions/dimension.h"
#include "dimensions/dimension_standards.h"
#include "dimensions/dimension_standards_dialog.h"
#include "dimensions/dimension_menus.h"
#include "dimensions/gdt_dialog.h"
#include "dimensions/gdt_frame.h"
#include "dimensions/linear_dimension.h"
#include "tools/annotation/cross_hatch_dialog.h"
#include "tools/annotation/hatch_commands.h"
#include "annotation/text_style.h"
#include "drawing/attributes.h"
#include "tools/drawing/attribute_dialog.h"
#include "drawing/auxview.h"
#include "drawing/auxview_refinement.h"
#include "drawing/drawing_pages.h"
#include "app/menu_switch.h"
#include "kernel/bodies/test_bodies.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <thread>
#include <tuple>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/crash_recovery.h"
#include "entities/core/document_context.h"
#include "entities/core/document_variables.h"
#include "entities/core/layers.h"
#include "sketch/constraint.h"
#include "entities/curves/point.h"
#include "entities/solids/feature_params.h"
#include "entities/solids/primitives.h"
#include "entities/solids/solid.h"
#include "entities/surfaces/surface_knots.h"
#include "entities/surfaces/surface_patch_record.h"
#include "entities/solids/solid_regen.h"
#include "entities/solids/solid_utilities.h"
#include "base/app_folders.h"
#include "base/file_system.h"
#include "render/decal.h"
#include "render/light.h"
#include "entities/core/face_list.h"
#include "render/material_spec.h"
#include "render/render_material.h"
#include "render/render_props.h"
#include "render/render_utils.h"
#include "render/env_map.h"
#include "render/sun_settings.h"
#include "render/wireframe_settings.h"
#include "tools/surfaces/mesh_tools.h"
#include "sketch/constraint_creation.h"
#include "sketch/equation_dialog.h"
#include "tools/surfaces/surface_palettes.h"
#include "sketch/sketch_geometry.h"
#include "sketch/sketch_mode.h"
#include "tools/sketch/constraint_tools.h"
#include "sketch/variables.h"
#include "base/prefs.h"
#include "platform/control_utilities.h"
#include "platform/controls.h"
#include "platform/dialog_routing.h"
#include "ui/list_controls.h"
#include "render/dialogs/choice_pages.h"
#include "render/dialogs/colour_page.h"
#include "base/ini_file.h"
#include "render/dialogs/add_material_dlg.h"
#include "render/dialogs/decal_dlg.h"
#include "render/dialogs/render_library_dlg.h"
#include "render/dialogs/render_material_dlg.h"
#include "render/dialogs/render_settings_dlg.h"
#include "render/render_presets.h"
#include "render/dialogs/sketch_settings_dlg.h"
#include "render/render_commands.h"
#include "render/render_world.h"
#include "commands/menus_more.h"
#include "render/dialogs/sun_light_settings_dlg.h"
#include "render/dialogs/sun_location_dlgs.h"
#include "render/dialogs/add_env_map_dlg.h"
#include "render/dialogs/env_map_settings_dlg.h"
#include "render/dialogs/wireframe_settings_dlg.h"
#include "render/render_file_dialogs.h"
#include <strings.h>
#include "ui/file_kinds.h"
#include "ui/edit_controls.h"
#include "ui/tree_control.h"
#include "platform/event_pump.h"
#include "preferences/grid_copying_pages.h"
#include "preferences/prefs_dialog.h"
#include "preferences/prefs_pages.h"
#include "preferences/prefs_skins_page.h"
#include "commands/menu.h"
#include "commands/menu_bar.h"
#include "commands/palette.h"
#include "commands/prompt.h"
#include "commands/tools_palette.h"
#include "edit/corner_tool.h"
#include "edit/cylin_dup_dialog.h"
#include "edit/linear_dup_dialog.h"
#include "edit/polar_dup_dialog.h"
#include "edit/trim_tool.h"
#include "edit/transform_tool.h"
#include "tools/solids/assembly_tools.h"
#include "tools/solids/solid_palettes.h"
#include "tools/solids/stitch_options_dialog.h"
#include "entities/surfaces/advanced_skin_dialog.h"
#include "platform/windows.h"
#include "host/port.h"
#include "host/screen.h"
#include "kernel/kernel.h"
#include "platform/screen_access.h"
#include "display/render_options.h"
#include "host/fonts.h"
#include "exchange/file_filter.h"
#include "exchange/import_export_dialog.h"
#include "exchange/pdf_export.h"
#include "exchange/pdf_filter.h"
#include "exchange/pdf_options_dialog.h"
#include "base/units.h"
#include "dialogs/mass_properties_dialog.h"
#include "dialogs/verify_interference.h"
#include "drawing/drawing_wizard.h"
#include "input/pick_object_dialog.h"
#include "input/selection.h"
#include "tools/drawing/drawing_wizard_dialog.h"
#include "ui/dialog.h"
#include "app/main_program.h"
#include "base/globals.h"
#include "display/drawing_windows.h"
#include "display/view.h"
#include "document/journal.h"
#include "document/save.h"
#include "entities/core/construction_plane.h"
#include "entities/core/entity_list.h"
#include "entities/core/entity_flags.h"
#include "entities/core/group.h"
#include "entities/curves/bspline.h"
#include "entities/curves/circle.h"
#include "entities/curves/polygon.h"
#include "entities/curves/line.h"
#include "entities/curves/spline.h"
#include "entities/core/links.h"
#include "entities/surfaces/free_surface.h"
#include "entities/surfaces/mesh.h"
#include "entities/surfaces/plane_surface.h"
#include "tools/context/object_menu.h"
#include "commands/menu.h"
#include "base/international_strings.h"
#include "commands/quickbar.h"
#include "commands/keyboard.h"
#include "commands/shortcut_manager.h"
#include "dialogs/design_explorer.h"
#include "dialogs/edit_object/edit_dialog.h"
#include "dialogs/edit_object/display_page.h"
#include "dialogs/edit_object/light_page.h"
#include "dialogs/edit_object/material_pages.h"
#include "dialogs/edit_object/profile_pages.h"
#include "dialogs/edit_object/surface_geometry_pages.h"
#include "dialogs/feature_commands.h"
#include "dialogs/feature_tree.h"
#include "dialogs/layer_manager.h"
#include "display/curvature_dialog.h"
#include "display/perspective_dialog.h"
#include "entities/core/change_layer_dialog.h"
#include "entities/core/line_pattern_dialog.h"
#include "entities/core/pen_styles_dialog.h"
#include "entities/core/work_plane_dialog.h"
#include "entities/curves/construction_line_dialog.h"
#include "input/select_mask_dialog.h"
#include "input/snap_dialogs.h"
#include "platform/dialog_routing.h"
#include "platform/menus.h"
#include "platform/platform_hooks.h"
#include "platform/screen_access.h"
#include "host/menus.h"
#include "host/screen.h"
#include "platform/edit_boxes.h"
#include "platform/printing.h"
#include "tools/entities/eye_dropper.h"
#include "ui/colour_dialog.h"
#include "ui/dialog.h"
#include "ui/file_dialog.h"
#include "ui/input_dialogs.h"
#include "ui/language_dialog.h"
#include "ui/message_box.h"
#include "ui/message_log_dialog.h"
#include "ui/movie_options_dialog.h"
#include "ui/print_dialogs.h"
#include "ui/text_size_dialog.h"
#include "ui/timers.h"
#include "ui/validation_log_dialog.h"
#include "support/solid_edges.h"

namespace {

void addDrawing()
{
    for (int i = 0; i < 3; ++i) {
        auto* line = new LineClass(Pt3D(10.0 * i, 0, 0), Pt3D(10.0 * i + 5, 8, 0));
        thelist->Insert(line);
        line->Regen();
    }
    for (int i = 0; i < 2; ++i) {
        auto* circle = new CircleClass(Pt3D(40.0 + 20 * i, 20, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 5.0 + i, 0.0, 360.0);
        thelist->Insert(circle);
        circle->Regen();
    }
}

// Two arcs of radius 1 about (-8, 1) and (-5.5, 1), from 0 and from 30
// degrees to 180, and a spline through four points from (-8, -2) to
// (-5, -1): all in the left half of the fresh window's view.
void addArcsAndSpline()
{
    const double starts[2] = {0, 30};
    for (int i = 0; i < 2; ++i) {
        auto* arc = new CircleClass(Pt3D(-8 + 2.5 * i, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1, starts[i], 180);
        thelist->Insert(arc);
    }
    const Pt3D pts[4] = {Pt3D(-8, -2, 0), Pt3D(-7, -1, 0), Pt3D(-6, -2, 0), Pt3D(-5, -1, 0)};
    auto* spline = new BSplClass(pts, 4, BSPL_THROUGH);
    thelist->Insert(spline);
    spline->Regen();
}

// Two lines on the default layer, in the default pen.
void addTwoLines()
{
    for (int i = 0; i < 2; ++i) {
        auto* line = new LineClass(Pt3D(10.0 * i, 0, 0), Pt3D(10.0 * i + 5, 8, 0));
        thelist->Insert(line);
        line->Regen();
    }
}

// A definition of the name at the origin, parked, whose one member is a
// parked line from the origin to `end`.
void addParkedDefinition(const char* name, const Pt3D& end)
{
    SymbolClass* def = nullptr;
    if (!SYMBOL_NewSymbol(&def, Pt3D(0, 0, 0), name)) return;
    auto* line = new LineClass(Pt3D(0, 0, 0), end);
    thelist->Insert(line);
    line->Regen();
    LINK_AddPCLink(line, def, LINK_SYMBOL, 0, 3);
    for (EntData* e : {static_cast<EntData*>(line), static_cast<EntData*>(def)}) {
        e->ChangeLayer(SYMBOL_ParkedLayer, nullptr);
        e->SetOwnerKind(SYMBOL_ParkedOwner);
    }
    def->CalcExtents(17);
}

// The symbol journals' definition: "bolt", one parked line its member.
void addSymbolDefinition() { addParkedDefinition("bolt", Pt3D(1, 0, 0)); }

// Three definitions, "bolt" with one instance at (5, 5, 0), "nut" and
// "pin" without: the symbol manager's list journal.
void addSymbolDefinitions()
{
    addSymbolDefinition();
    for (const char* name : {"nut", "pin"}) addParkedDefinition(name, Pt3D(0, 1, 0));
    EntData* bolt = SYMBOL_FindBlock("bolt");
    if (bolt == nullptr) return;
    const Pt3D at(5, 5, 0);
    SymbolClass* instance = SYMBOL_CreateInstance(bolt, 1, &at, 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0));
    if (instance == nullptr) return;
    thelist->Insert(instance);
    instance->Regen();
}

// The exchange journals' drawing: on the user layer "Walls" two lines (the
// second in line pattern 2) and a plane text in the stick font; on "Doors"
// a circle, an arc and a second text; the definition "bolt" with two
// instances on "Doors".
// Two polylines and a line on the layers "Walls" and "Doors" and a text on
// "Doors": what an Illustrator file carries back as it was.
void addIllustratorDrawing()
{
    const uint16_t walls = layerlist->AddLayerUser("Walls", 0, 0);
    const uint16_t doors = layerlist->AddLayerUser("Doors", 0, 0);
    auto put = [](EntData* e, uint16_t layer, RGB8 colour) {
        e->SetLayerId(layer);
        e->Color(colour);
        thelist->Insert(e);
        e->Regen();
    };
    Pt3D outline[3] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 3, 0)};
    put(new LineClass(outline, 3), walls, RGB8{255, 0, 0});
    Pt3D step[3] = {Pt3D(0, 1, 0), Pt3D(1, 2, 0), Pt3D(2, 1.5, 0)};
    put(new LineClass(step, 3), walls, RGB8{0, 0, 255});
    put(new LineClass(Pt3D(1, 0.5, 0), Pt3D(3, 0.5, 0)), doors, RGB8{0, 0, 0});
    auto* t = new TextClass(Pt3D(0.5, 2.5, 0));
    t->SetKind(TEXT_KindPlane);
    t->SetTextType(TEXT_GetFontID("Helvetica"));
    t->SetHeight(0.25, 1);
    t->SetText("Hall");
    put(t, doors, RGB8{0, 128, 0});
}

void addPdfPagesDrawing()
{
    struct Box {
        const char* layer;
        const char* name;
        Pt3D at;
        double w, h;
    };
    for (const Box& b : {Box{"Plan", "PLANTEXT", Pt3D(0, 0, 0), 4, 2}, Box{"Electrical", "ELECTEXT", Pt3D(1, 3, 0), 5, 3},
                         Box{"Details", "DETAILTEXT", Pt3D(0, 7, 0), 3, 1}}) {
        const uint16_t layer = layerlist->AddLayerUser(b.layer, 0, 0);
        layerlist->SetVisible(layer, 1);
        Pt3D outline[5] = {b.at, Pt3D(b.at.x + b.w, b.at.y, 0), Pt3D(b.at.x + b.w, b.at.y + b.h, 0),
                           Pt3D(b.at.x, b.at.y + b.h, 0), b.at};
        auto* l = new LineClass(outline, 5);
        l->SetLayerId(layer);
        thelist->Insert(l);
        l->Regen();
        auto* t = new TextClass(Pt3D(b.at.x + 0.1, b.at.y + 0.1, 0));
        t->SetKind(TEXT_KindPlane);
        t->SetTextType(TEXT_GetFontID("Helvetica"));
        t->SetHeight(0.25, 1);
        t->SetText(b.name);
        t->SetLayerId(layer);
        thelist->Insert(t);
        t->Regen();
    }
}

// Two lines on the shown layer "Plan" and one on the hidden layer
// "Notes": what a selection of everything shown copies.
void addTessoranDrawing()
{
    const uint16_t plan = layerlist->AddLayerUser("Plan", 0, 0);
    const uint16_t notes = layerlist->AddLayerUser("Notes", 0, 0);
    auto put = [](EntData* e, uint16_t layer) {
        e->SetLayerId(layer);
        thelist->Insert(e);
        e->Regen();
    };
    put(new LineClass(Pt3D(0.25, 0.5, 0), Pt3D(3.75, 0.5, 0)), plan);
    put(new LineClass(Pt3D(1.5, 2, 0), Pt3D(2.5, 2.25, 0)), plan);
    put(new LineClass(Pt3D(5, 5, 0), Pt3D(6, 6, 0)), notes);
    layerlist->SetVisible(notes, false);
}

void addExchangeDrawing()
{
    const uint16_t walls = layerlist->AddLayerUser("Walls", 0, 0);
    const uint16_t doors = layerlist->AddLayerUser("Doors", 0, 0);
    auto put = [](EntData* e, uint16_t layer) {
        e->SetLayerId(layer);
        thelist->Insert(e);
        e->Regen();
    };
    put(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0)), walls);
    auto* dashed = new LineClass(Pt3D(0, 5, 0), Pt3D(10, 5, 0));
    dashed->m_flags.pen.SetLineStyle(2);
    put(dashed, walls);
    put(new CircleClass(Pt3D(20, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 2.5, 0.0, 360.0), doors);
    put(new CircleClass(Pt3D(30, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.5, 0.0, 90.0), doors);
    double y = 10;
    for (const auto& [words, layer] : {std::pair<const char*, uint16_t>{"Hall", walls}, {"Porch", doors}}) {
        auto* t = new TextClass(Pt3D(0, y, 0));
        t->SetKind(TEXT_KindPlane);
        t->SetTextType(TEXT_GetFontID("Plotter"));
        t->SetHeight(0.5, 1);
        t->SetText(words);
        put(t, layer);
        y += 2;
    }
    addSymbolDefinition();
    EntData* bolt = SYMBOL_FindBlock("bolt");
    if (bolt == nullptr) return;
    for (double x : {40.0, 45.0}) {
        const Pt3D at(x, 5, 0);
        SymbolClass* instance = SYMBOL_CreateInstance(bolt, 1, &at, 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0));
        if (instance != nullptr) put(instance, doors);
    }
}

// A hot button that steps to the next user layer, and a layer to step to.
void addHotButton()
{
    layerlist->AddLayerUser("second", 0, 0);
    Pt3D at;
    curview->WinToMod(short(300), short(200), &at.x, &at.y, &at.z);
    at.z = 0;
    auto* button = new HotButtonClass(&at);
    button->Data().actions = HOTBTN_NextLayer;
    thelist->Insert(button);
    button->Regen();
}

// The screen centre of each control of the dialog, a line each ("NAME H V").
void printControlCentres(qozDialog* dialog, std::initializer_list<std::pair<unsigned, const char*>> controls)
{
    for (const auto& [id, name] : controls) {
        qozRect r;
        if (!dialog->GetControlBounds(id, r)) continue;
        qozPoint p{short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)};
        SYS_MapPoint(p, dialog->GetSysObj(), 0);
        std::printf("%s %d %d\n", name, p.x, p.y);
    }
}

// The symbol palette's items once Window item 7 has shown it, and the
// symbol manager's buttons where it opens.
void printSymbolManagerLayout()
{
    auto* dialog = dynamic_cast<qozSymManagerDlgC*>(DLGC_DialogOfHandle(SYS_TopModalDialog()));
    if (dialog == nullptr) return;
    SYS_SetTickHook(nullptr);
    printControlCentres(dialog, {{qozSymManagerDlgC::kNewId, "new"},
                                 {qozSymManagerDlgC::kEditId, "edit"},
                                 {qozSymManagerDlgC::kDeleteId, "delete"},
                                 {qozSymManagerDlgC::kOkId, "ok"},
                                 {qozSymManagerDlgC::kRenameId, "rename"},
                                 {qozSymManagerDlgC::kRenameTextId, "renametext"}});
    // The list's rows: the layout's own document holds three definitions,
    // so that the rows stand where a document's first three would.
    if (auto* list = dynamic_cast<qozListControl*>(dialog->FindControl(qozSymManagerDlgC::kListId)))
        for (unsigned row = 0; row < 3; ++row) {
            qozRect r;
            if (!list->GetItemBounds(r, row)) continue;
            qozPoint p{short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)};
            SYS_MapPoint(p, dialog->GetSysObj(), 0);
            std::printf("row%u %d %d\n", row, p.x, p.y);
        }
    std::fflush(stdout);
    dialog->Terminate(1);
}

// The standards dialog's buttons in screen pixels once it is up; then it
// closes.
void printStandardsDialogLayout()
{
    auto* dialog = dynamic_cast<qozDimensionStdDlgC*>(DLGC_DialogOfHandle(SYS_TopModalDialog()));
    if (dialog == nullptr) return;
    SYS_SetTickHook(nullptr);
    printControlCentres(dialog, {{qozDimensionStdDlgC::kSaveAsId, "saveas"},
                                 {qozDimensionStdDlgC::kSaveId, "save"},
                                 {qozDimensionStdDlgC::kDeleteId, "delete"},
                                 {qozDimensionStdDlgC::kStandardsId, "standards"}});
    std::fflush(stdout);
    dialog->Terminate(0);
}

// The ruled surface's journal: the surface first, then its two lines.
void addRuledSurface()
{
    Pt3D a0, a1, b0, b1;
    curview->WinToMod(short(200), short(150), &a0.x, &a0.y, &a0.z);
    curview->WinToMod(short(400), short(150), &a1.x, &a1.y, &a1.z);
    curview->WinToMod(short(200), short(250), &b0.x, &b0.y, &b0.z);
    curview->WinToMod(short(400), short(250), &b1.x, &b1.y, &b1.z);
    a0.z = a1.z = 0;
    b0.z = b1.z = 1;
    // The surface lies on a hidden layer: a click on a line then finds the
    // line alone, not the surface's edge over it as well.
    auto* surface = SURFU_GetNewSurface(ASURF_RULED);
    surface->m_flags.subType = ASURF_RULED;
    const uint16_t skins = layerlist->AddLayerUser("Skins", 0, 0);
    layerlist->SetVisible(skins, short(0));
    surface->SetLayerId(skins);
    thelist->Insert(surface);
    for (const auto& ends : {std::pair{a0, a1}, std::pair{b0, b1}}) {
        auto* line = new LineClass(ends.first, ends.second);
        thelist->Insert(line);
        line->Regen();
        LINK_AddPCLink(line, surface, LINK_RULED_SURF, 0, 1);
    }
    surface->Regen();
}

// The dimension tools' journals, inside the fresh window's view: a line
// from (-6, -1.5) to (-3, 2.5), a full circle of radius 1.2 about (2.5, 1),
// the upper half circle of radius 0.8 about (-1, 2.5), a line from (-5, -2)
// to (-1, -2) and three circles of radius 0.3 about (0.5, -1.5), (1.5, -1.5)
// and (2.5, -1.5).
void addDimensionToolsDrawing()
{
    auto* line = new LineClass(Pt3D(-6, -1.5, 0), Pt3D(-3, 2.5, 0));
    thelist->Insert(line);
    line->Regen();
    auto* circle = new CircleClass(Pt3D(2.5, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.2, 0.0, 360.0);
    thelist->Insert(circle);
    circle->Regen();
    auto* arc = new CircleClass(Pt3D(-1, 2.5, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.8, 0.0, 180.0);
    thelist->Insert(arc);
    arc->Regen();
    auto* base = new LineClass(Pt3D(-5, -2, 0), Pt3D(-1, -2, 0));
    thelist->Insert(base);
    base->Regen();
    for (double x : {0.5, 1.5, 2.5}) {
        auto* hole = new CircleClass(Pt3D(x, -1.5, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.3, 0.0, 360.0);
        thelist->Insert(hole);
        hole->Regen();
    }
}

// The same drawing after a horizontal dimension of the level line, its
// text at (-3, -0.8): the first entity of the document.
void addDimensionToolsDrawingDimensioned()
{
    auto* d = new DimenClass(&gDimenData);
    d->m_flags.SetSubType(DIMKIND_Horizontal);
    const Pt3D pts[3] = {Pt3D(-5, -2, 0), Pt3D(-1, -2, 0), Pt3D(-3, -0.8, 0)};
    d->AssignPts(pts, 3);
    DIMEN_UpdateFirstOffset(d);
    thelist->Insert(d);
    d->Regen();
    addDimensionToolsDrawing();
}

// The corners' journals, inside the fresh window's view: two lines
// meeting at a right angle at (-6, 0), one along +x, one along +y; and a
// slot end: two parallel lines at x = -1 and x = 1 from y = -2 up to y = 0,
// joined at the top.
void addCorners()
{
    const Pt3D ends[][2] = {{{-6, 0, 0}, {-3, 0, 0}},  {{-6, 0, 0}, {-6, 3, 0}}, {{-1, -2, 0}, {-1, 0, 0}},
                            {{-1, 0, 0}, {1, 0, 0}},   {{1, -2, 0}, {1, 0, 0}}};
    for (const auto& e : ends) {
        auto* line = new LineClass(e[0], e[1]);
        thelist->Insert(line);
        line->Regen();
    }
}

// The path journal's drawing, inside the fresh window's view: a line of
// length 1 along +x from (-6, -2), and a spline through four points above
// it, from (-6, 0) to (3, 2).
void addPath()
{
    auto* line = new LineClass(Pt3D(-6, -2, 0), Pt3D(-5, -2, 0));
    thelist->Insert(line);
    line->Regen();
    const Pt3D pts[4] = {Pt3D(-6, 0, 0), Pt3D(-3, 2, 0), Pt3D(0, 0.5, 0), Pt3D(3, 2, 0)};
    auto* spline = new SplineClass(pts, 4, 0);
    thelist->Insert(spline);
    spline->Regen();
}

// The plane tool's curve, inside the fresh window's view: a line 8 long
// along +x from (-6, -1).
void addPlaneStations()
{
    auto* line = new LineClass(Pt3D(-6, -1, 0), Pt3D(2, -1, 0));
    thelist->Insert(line);
    line->Regen();
}

// The hatching journals' drawing (see the usage above).
void addHatchBoundaries()
{
    auto line = [](Pt3D a, Pt3D b) {
        auto* l = new LineClass(a, b);
        thelist->Insert(l);
        l->Regen();
        return l;
    };
    auto square = [&](double x0, double y0, double x1, double y1) {
        return std::vector<LineClass*>{line(Pt3D(x0, y0, 0), Pt3D(x1, y0, 0)), line(Pt3D(x1, y0, 0), Pt3D(x1, y1, 0)),
                                       line(Pt3D(x1, y1, 0), Pt3D(x0, y1, 0)), line(Pt3D(x0, y1, 0), Pt3D(x0, y0, 0))};
    };
    qozList sides;
    for (LineClass* l : square(-4, 0, -2, 2)) LINK_ListAdd(sides, l);
    if (GroupClass* g = GROUP_CreateFromList(sides)) thelist->Insert(g);
    const Pt3D corners[4] = {{5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}};
    if (PolyClass* p = POLY_CreateArb(corners, 4, 0)) {
        thelist->Insert(p);
        qozList one;
        LINK_ListAdd(one, p);
        if (GroupClass* g = GROUP_CreateFromList(one)) thelist->Insert(g);
    }
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 1.0);
    thelist->Insert(circle);
    circle->Regen();
    xhatchdlg_InitDefHatch(nullptr);
    for (double x : {0.0, 2.0}) {
        qozList boundary;
        for (LineClass* l : square(x, 3, x + 1, 4)) LINK_ListAdd(boundary, l);
        XHATCHDLG_CreateCurvesHatch(&boundary, HATCH_KindCurves, 1.0);
    }
}

// The moved boundary's drawing (see the usage above).
void addHatchedCircle()
{
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 2.0);
    thelist->Insert(circle);
    circle->Regen();
    xhatchdlg_InitDefHatch(nullptr);
    qozList boundary;
    LINK_ListAdd(boundary, circle);
    XHATCHDLG_CreateCurvesHatch(&boundary, HATCH_KindCurves, 8.0);
}

// The trim palette's drawing: a line along the x axis from -6 to 6, two
// boundaries across it at x = -2 and x = 2 (y from -2 to 2), and a line
// from 6 to 8 continuing the first.
void addTrims()
{
    const Pt3D ends[][2] = {{{-6, 0, 0}, {6, 0, 0}}, {{-2, -2, 0}, {-2, 2, 0}}, {{2, -2, 0}, {2, 2, 0}},
                            {{6, 0, 0}, {8, 0, 0}}};
    for (const auto& e : ends) {
        auto* line = new LineClass(e[0], e[1]);
        thelist->Insert(line);
        line->Regen();
    }
}

// Two collinear lines end to end and a line beside them, for the join.
void addJoins()
{
    const Pt3D ends[][2] = {{{-6, 0, 0}, {-3, 0, 0}}, {{-3, 0, 0}, {0, 0, 0}}, {{-6, 1.5, 0}, {0, 1.5, 0}}};
    for (const auto& e : ends) {
        auto* line = new LineClass(e[0], e[1]);
        thelist->Insert(line);
        line->Regen();
    }
}

// The surface creation journals' curves: the square's sides, the profile
// and axis lines of the revolves, then a circle and the path along which
// it is swept.
void addSurfaceCurves()
{
    const Pt3D ends[][2] = {{{-2, -2, 0}, {2, -2, 0}}, {{2, -2, 0}, {2, 2, 0}}, {{-2, 2, 0}, {2, 2, 0}},
                            {{-2, -2, 0}, {-2, 2, 0}}, {{-8, 0.5, 0}, {-8, 4.5, 0}}, {{-6, 0.5, 0}, {-6, 4.5, 0}}};
    for (const auto& e : ends) {
        auto* line = new LineClass(e[0], e[1]);
        thelist->Insert(line);
        line->Regen();
    }
    auto* circle = new CircleClass(Pt3D(-6, -1.5, 0), 1.0, Pt3D(1, 0, 0));
    thelist->Insert(circle);
    circle->Regen();
    auto* path = new LineClass(Pt3D(-6, -1.5, 0), Pt3D(-4, -1.5, 0));
    thelist->Insert(path);
    path->Regen();
}

// Each row of a tree control, a level's rows in order and the sub-trees
// after them, last found first; visit says whether to go into the row's
// sub-tree. No rows without a tree.
template <typename Visit>
void walkTreeRows(qozTreeControl* tree, Visit visit)
{
    std::vector<qozTree*> levels;
    if (tree != nullptr) levels.push_back(&tree->TreeCtrlData());
    while (!levels.empty()) {
        qozTree* level = levels.back();
        levels.pop_back();
        for (long i = 0; i < level->Count(); ++i) {
            qozTreeItem* row = level->Data(i);
            if (row != nullptr && visit(row) && row->GetSubTree() != nullptr) levels.push_back(row->GetSubTree());
        }
    }
}

// A cube of the given side with its corner at `corner`, in the document
// and regenerated.
BlockClass* addBlock(const Pt3D& corner, double side)
{
    auto* box = new BlockClass(corner, side, side, side);
    thelist->Insert(box);
    box->Regen();
    return box;
}

// The entity a solid's materials go on, as the materials dialog gives them:
// its history container, or the solid itself.
EntData* materialOwner(SolidClass* solid)
{
    EntData* owner = SOLIDU_GetHistoryContainer(solid, 1);
    return owner != nullptr ? owner : solid;
}

// A 6-unit block from (-6, -2, 0) to (0, 4, 6) and the profiles the solid
// feature tools take from either side of it: circles of radius 1 facing +x
// on (-7.5, 1, 3) and (1, 1, 3), and the line from (-8, -1, 3) to
// (-8, 3, 3); a top view shows each as a segment of its own.
void addFeatureProfiles()
{
    addBlock(Pt3D(-3, 1, 0), 6);
    for (double x : {-7.5, 1.0}) {
        auto* circle = new CircleClass(Pt3D(x, 1, 3), 1.0, Pt3D(1, 0, 0));
        thelist->Insert(circle);
        circle->Regen();
    }
    auto* line = new LineClass(Pt3D(-8, -1, 3), Pt3D(-8, 3, 3));
    thelist->Insert(line);
    line->Regen();
}

// A lip's inputs: the block of addFeatureProfiles, a drum beside it and a
// small circle lying in z = 0, whose centre a top view's snap finds.
void addLipBlock()
{
    addBlock(Pt3D(-3, 1, 0), 6);
    auto* drum = new CylinderClass(Pt3D(1.7, 2.5, 0), Pt3D(1.7, 2.5, 3), 1.2, 1.2);
    thelist->Insert(drum);
    drum->Regen();
    auto* circle = new CircleClass(Pt3D(-8, 1, 0), 0.5, Pt3D(0, 0, 1));
    thelist->Insert(circle);
    circle->Regen();
}

// Two blocks to loft between, their 3 x 3 tops side by side: one from
// (-7.5, -0.5, 0) to (-4.5, 2.5, 6), one from (-4, -0.5, 0) to (-1, 2.5, 2).
void addLoftBlocks()
{
    for (auto* block : {new BlockClass(Pt3D(-6, 1, 0), 3, 3, 6), new BlockClass(Pt3D(-2.5, 1, 0), 3, 3, 2)}) {
        thelist->Insert(block);
        block->Regen();
    }
}

// Two two-rail sweeps' inputs on z = 0, each a pair of rail lines and a
// circle of radius 1 facing +x between their starts that touches both:
// rails from (-8, 0) to (-5, 0) and from (-8, 2) to (-5, 4) that part, and
// parallel ones from (-3, 0) to (1, 0) and from (-3, 2) to (1, 2).
void addRailCurves()
{
    const Pt3D ends[][2] = {
        {{-8, 0, 0}, {-5, 0, 0}}, {{-8, 2, 0}, {-5, 4, 0}}, {{-3, 0, 0}, {1, 0, 0}}, {{-3, 2, 0}, {1, 2, 0}}};
    for (const auto& e : ends) {
        auto* line = new LineClass(e[0], e[1]);
        thelist->Insert(line);
        line->Regen();
    }
    for (double x : {-8.0, -3.0}) {
        auto* circle = new CircleClass(Pt3D(x, 1, 0), 1.0, Pt3D(1, 0, 0));
        thelist->Insert(circle);
        circle->Regen();
    }
}

// The path sweep's target: a block the path line crosses at x = -5, wide
// and tall enough to cut the whole swept circle there.
void addSurfaceSweepTarget()
{
    addSurfaceCurves();
    auto* block = new BlockClass(Pt3D(-4.75, -1.5, -2), 0.5, 3, 4);
    thelist->Insert(block);
    block->Regen();
}

// The branched surface journal's sections, facing +x so that a top view
// shows each as its own segment: the main chain, then the two branches.
void addSurfaceBranches()
{
    const std::pair<Pt3D, double> circles[] = {
        {{-3, 0, 0}, 4.0}, {{0, 0, 0}, 4.0}, {{3, -2, 0}, 1.0}, {{3, 2, 0}, 1.0}};
    for (const auto& [centre, radius] : circles) {
        auto* c = new CircleClass(centre, radius, Pt3D(1, 0, 0));
        thelist->Insert(c);
        c->Regen();
    }
}

// The drawing of "write" with two user variables (the second using the
// first) and their relation, as the equation grid leaves them.
void addVariables()
{
    addDrawing();
    for (const auto& [name, expression, value] :
         {std::tuple<const char*, const char*, double>{"Width", "10", 10.0}, {"Height", "Width/2", 5.0}}) {
        auto* v = new VarEquation(VAR_KIND_USER);
        std::snprintf(v->name, sizeof v->name, "%s", name);
        std::snprintf(v->equation, sizeof v->equation, "%s", expression);
        v->equType = 2;
        v->value = value;
        DCM_AddVariable(v);
    }
    if (varList != nullptr) varList->relations.Add("Height", "Width");
}

// A block and a cylinder primitive, a plain solid, and a chain: a block
// and a fillet on its first edge (linked as the block's history child).
// The Change Type journals' drawing: a circle of radius 1 about (-3, 1),
// first in the document, and a box of 2 from (1, 0, 0).
void addChangeTypeSources()
{
    auto* c = new CircleClass(Pt3D(-3, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 0, 360);
    thelist->Insert(c);
    c->Regen();
    addBlock(Pt3D(1, 0, 0), 2);
}

// The box alone.
void addBox()
{
    addBlock(Pt3D(1, 0, 0), 2);
}

// The same box in a mid grey: a photorender shows it in its own colour, as
// grey faces lit to different shades (a black box stays black).
void addGreyBox()
{
    auto* box = new BlockClass(Pt3D(1, 0, 0), 2, 2, 2);
    box->Color(RGB8{170, 170, 170});
    thelist->Insert(box);
    box->Regen();
}

// The id of the face of a block that looks along the direction.
long blockFaceLooking(SolidClass* box, const Pt3D& along)
{
    long found = -1;
    for (long id : box->data.faceIds) {
        Pt3D p, d;
        double r1 = 0, r2 = 0;
        if (GEI_GetFaceType(box, id, &p, &d, &r1, &r2, nullptr) == 1 && (d - along).length() < 1e-9) found = id;
    }
    return found;
}

// A decal placed on the block's top face through the decal's own functions
// (its face, its size, a colour logo through a half mask), hung on `owner`.
void putDecalOnTop(SolidClass* box, EntData* owner)
{
    auto* decal = new qozRenderDecal();
    thelist->Insert(decal);
    LINK_AddPCLink(owner, decal, LINK_RENDER_DECAL, 0, LINK_CLASS_ORDINARY);
    decal->SetWidth(1.5);
    decal->SetHeight(0.75);
    decal->SetMaskAsFactor(0.5);
    decal->SetLogoAsColor();
    decal->Data().faceId = int32_t(blockFaceLooking(box, Pt3D(0, 0, 1)));
    decal->Data().u = decal->Data().v = 1000.5;
    decal->Regen();
}

// A block among a light of each kind: distant, point and spot lights above
// it, an ambient light, a straight line light without a path curve and an
// area light on a flat mesh rectangle, all where a new drawing window shows
// them from above.
void addLightSymbols()
{
    addBlock(Pt3D(0, 0, 0), 2);
    struct Aimed {
        unsigned char kind;
        Pt3D at, direction;
    };
    for (const Aimed& a : {Aimed{LIGHT_DISTANT, Pt3D(-6, 3.5, 4), Pt3D(1, -0.5, -1)},
                           Aimed{LIGHT_POINT, Pt3D(-2, 4, 3), Pt3D(0, 0, -1)},
                           Aimed{LIGHT_SPOT, Pt3D(1.5, 3.5, 4), Pt3D(-1, -0.5, -1)},
                           Aimed{LIGHT_AMBIENT, Pt3D(0, 0, 5), Pt3D(0, 0, -1)}}) {
        auto* light = new LightClass(a.kind, a.at, a.direction, 0.75);
        thelist->Insert(light);
        light->Regen();
    }
    auto* line = new LightClass(LIGHT_LINE, 1.0);
    const Pt3D path[2] = {Pt3D(-8, -1.5, 0), Pt3D(-3, -1.5, 0)};
    line->AssignPts(path, 2);
    thelist->Insert(line);
    line->Regen();
    const Pt3D corners[4] = {Pt3D(-8, 0.5, 0), Pt3D(-5, 0.5, 0), Pt3D(-5, 2.5, 0), Pt3D(-8, 2.5, 0)};
    const Pt3D up(0, 0, 1);
    auto* mesh = new MeshClass(corners, 4, &up);
    thelist->Insert(mesh);
    mesh->Regen();
    auto* area = new LightClass(LIGHT_AREA, 1.0);
    thelist->Insert(area);
    LINK_AddPCLink(mesh, area, LINK_LIGHT_DIRECTION, 0, 2);
    area->Regen();
}

// A block with a decal on its top face.
// A light of each kind: distant, point and spot lights aimed at the origin,
// the ambient light, a two-point line light and an area light on an
// upright square of its own facing -y, with fields away from their defaults,
// beside a block.
void addLights()
{
    auto aimed = [](unsigned char kind, const Pt3D& at, double intensity) {
        auto* light = new LightClass(kind, at, Pt3D(-at.x, -at.y, -at.z).normal(), intensity);
        thelist->Insert(light);
        return light;
    };
    aimed(LIGHT_DISTANT, Pt3D(0, 0, 10), 0.9);
    aimed(LIGHT_POINT, Pt3D(5, 5, 5), 0.6)->EditData().attenuation = 3;
    LightClass* spot = aimed(LIGHT_SPOT, Pt3D(-5, 5, 8), 1.25);
    spot->EditData().coneAngle = 30;
    spot->EditData().coneDeltaAngle = 4;
    spot->EditData().beamDistribution = 2;
    spot->EditData().shadowType = 3;
    spot->Color(255, 200, 120);
    thelist->Insert(new LightClass(LIGHT_AMBIENT, 0.3));
    auto* line = new LightClass(LIGHT_LINE, 0.8);
    const Pt3D ends[2] = {Pt3D(-2, -6, 4), Pt3D(2, -6, 4)};
    line->AssignPts(ends, 2);
    thelist->Insert(line);
    auto* area = new LightClass(LIGHT_AREA, 1.1);
    auto* faces = new FaceListClass();
    faces->Init(0, 4, 4, 1);
    for (const DPt3D& v : {DPt3D(3, 4, 5), DPt3D(5, 4, 5), DPt3D(5, 4, 7), DPt3D(3, 4, 7)}) faces->AddVertex(0, &v);
    const DPt3D front(0, -1, 0);
    for (int i = 0; i < 4; ++i) faces->AddNormal(0, &front);
    faces->AddFacet(0, 0, 1, 2, 3, 0, 1, 2, 3);
    area->SetFaceList(faces);
    area->EditData().areaNormal = Pt3D(0, -1, 0);
    area->Regen();
    thelist->Insert(area);
    // Something for them to light.
    addBox();
}

void addDecalBlock()
{
    BlockClass* box = addBlock(Pt3D(0, 0, 0), 2);
    putDecalOnTop(box, box);
}

// A block carrying the shipped library material "MiscPlain" as its main
// material, or on its top and right faces, or a decal on its top face, or
// all three, on its history container as the materials dialog gives them.
// The 10-unit block with the shipped glass on its history container, and a
// point light beside it.
void addLightAndGlassBlock()
{
    BlockClass* block = addBlock(Pt3D(0, 0, 0), 10);
    EntData* owner = materialOwner(block);
    const std::string file = FILE_BuildAppFile(11, "GlassClear.kxm");
    const qozMaterialSpec spec(file.c_str());
    if (spec.IsValidSpec() == 0) {
        std::fprintf(stderr, "%s is missing\n", file.c_str());
        return;
    }
    RENU_SetEntMaterial(owner, spec, nullptr);
    auto* light = new LightClass(LIGHT_POINT, Pt3D(-7.5, 0, 4), Pt3D(0, 0, -1), 0.75);
    thelist->Insert(light);
    light->Regen();
}

void addDressedBlock(bool main, bool faces, bool decal)
{
    BlockClass* box = addBlock(Pt3D(0, 0, 0), 2);
    EntData* owner = materialOwner(box);
    const std::string file = FILE_BuildAppFile(11, "MiscPlain.kxm");
    const qozMaterialSpec spec(file.c_str());
    if ((main || faces) && spec.IsValidSpec() == 0) {
        std::fprintf(stderr, "%s is missing\n", file.c_str());
        return;
    }
    if (main) RENU_SetEntMaterial(owner, spec, nullptr);
    if (faces) {
        qozRenderMaterial material(spec);
        material.FaceList() = {int32_t(blockFaceLooking(box, Pt3D(0, 0, 1))), int32_t(blockFaceLooking(box, Pt3D(1, 0, 0)))};
        RENU_AddFaceMaterial(owner, material, nullptr);
    }
    if (decal) putDecalOnTop(box, owner);
}

// A block whose main material is the shipped plain one tinted orange-red
// (230, 60, 20) in its own colour, not the block's.
void addTintedMaterialBlock()
{
    BlockClass* box = addBlock(Pt3D(0, 0, 0), 2);
    EntData* owner = materialOwner(box);
    const std::string file = FILE_BuildAppFile(11, "MiscPlain.kxm");
    const qozMaterialSpec spec(file.c_str());
    if (spec.IsValidSpec() == 0) {
        std::fprintf(stderr, "%s is missing\n", file.c_str());
        return;
    }
    qozRenderMaterial material(spec);
    material.SetUseEntityColor(0);
    material.SetColor(RGB8{230, 60, 20}, 1);
    RENU_SetEntMaterial(owner, material, nullptr);
}

// A block whose top face carries the shipped library material "MiscPlain"
// (the Misc category's "Plain"), applied to that face as a picked face.
void addFaceMaterialBlock()
{
    BlockClass* box = addBlock(Pt3D(0, 0, 0), 2);
    long top = -1;
    for (long id : box->data.faceIds) {
        Pt3D p, d;
        double r1 = 0, r2 = 0;
        if (GEI_GetFaceType(box, id, &p, &d, &r1, &r2, nullptr) == 1 && (d - Pt3D(0, 0, 1)).length() < 1e-9) top = id;
    }
    const std::string file = FILE_BuildAppFile(11, "MiscPlain.kxm");
    if (!SYS_FileExists(file.c_str(), nullptr)) {
        std::fprintf(stderr, "%s is missing\n", file.c_str());
        return;
    }
    qozMaterialSpec spec(file.c_str());
    spec.SetFaceApplication(1);
    long ids[1] = {top};
    SelectClass picked;
    SelectInfoStruct record;
    record.ent = box;
    record.partIds = ids;
    record.partCount = 1;
    record.partCapacity = 1;
    picked.entsel_AddSelect(0, &record, 1, 1);
    spec.Apply(&picked, &spec);
    NewOption = 0;
}

// Two blocks, the first dressed in a main and a face material, and
// document render settings away from their defaults, all given through the
// render utilities as the materials and settings dialogs give them.
void addRenderSettingsSolids()
{
    BlockClass* dressed = addBlock(Pt3D(0, 0, 0), 2);
    addBlock(Pt3D(-4, 0, 0), 2);
    EntData* owner = materialOwner(dressed);
    const std::string gold = FILE_BuildAppFile(11, "MetalsGold.kxm");
    const std::string red = FILE_BuildAppFile(11, "PlasticGlossyRed.kxm");
    const qozMaterialSpec main(gold.c_str()), face(red.c_str());
    if (main.IsValidSpec() == 0 || face.IsValidSpec() == 0) {
        std::fprintf(stderr, "%s or %s is missing\n", gold.c_str(), red.c_str());
        return;
    }
    RENU_SetEntMaterial(owner, main, nullptr);
    qozRenderMaterial top(face);
    top.FaceList() = {int32_t(blockFaceLooking(dressed, Pt3D(0, 0, 1)))};
    RENU_AddFaceMaterial(owner, top, nullptr);

    auto* sun = new SunLightRenderProperties;
    sun->on = 1;
    sun->latitude = 50;
    sun->longitude = 8;
    sun->timeZone = 1;
    sun->year = 2024, sun->month = 6, sun->day = 21, sun->hour = 14, sun->minute = 30;
    RENU_SetSunLightRenderProperties(sun, 0);
    auto* map = new qozLwEnvMap;
    map->on = 1;
    map->mapType = ENVMAP_LATLONG;
    map->automatic = 0;
    map->imageNames[0] = "sky.png";
    RENU_SetLwEnvMap(map, 0);
    auto* wireframe = new WireframeGeometryRenderProperties;
    wireframe->isOn = 1;
    wireframe->edgesIsOn = 0;
    RENU_SetWireframeGeometryRenderProperties(wireframe, 0);
}

// The same drawing with the box first, so that it makes the kind.
void addChangeTypeBoxFirst()
{
    addBox();
    auto* c = new CircleClass(Pt3D(-3, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), 1.0, 0, 360);
    thelist->Insert(c);
    c->Regen();
}

void addSolids()
{
    auto place = [](SolidClass* s) {
        thelist->Insert(s);
        s->Regen();
    };
    place(new BlockClass(Pt3D(0, 0, 0), 2, 3, 4));
    place(new CylinderClass(Pt3D(5, 0, 0), Pt3D(5, 0, 3), 1.0, 1.0));
    auto* plain = new BlockClass(Pt3D(10, 0, 0), 1, 1, 1);
    place(plain);
    plain->m_flags.SetSubType(16);
    auto* base = new BlockClass(Pt3D(0, 10, 0), 3, 3, 3);
    place(base);
    auto* fillet = new BlendSolidClass();
    fillet->m_flags.SetSubType(235);
    fillet->data.values[0] = 0.25;
    fillet->SetEdgeProperties(base->data.edgeIds.front(), -1, -1, 0.25, 0);
    GEI_CopyEntity(base, fillet, 0);
    fillet->SetEdgeFaceIds(0);
    thelist->Insert(fillet);
    LINK_AddPCLink(base, fillet, LINK_SOLID_FILLET, 1, LINK_CLASS_HISTORY);
    fillet->Regen();
}

// A constant-radius fillet of 0.25 on the solid's edge, linked as its
// child in the feature history; not yet regenerated.
BlendSolidClass* addQuarterFillet(SolidClass* parent, long edge)
{
    auto* fillet = new BlendSolidClass();
    fillet->m_flags.SetSubType(235);
    fillet->SetName("Fillet");
    fillet->SetEdgeProperties(edge, -1, -1, 0.25, 0);
    fillet->data.values[0] = 0.25;
    fillet->data.options[3] = 22; // a constant radius over the whole edge
    thelist->Insert(fillet);
    LINK_AddPCLink(parent, fillet, LINK_SOLID_FILLET, 1, LINK_CLASS_HISTORY);
    return fillet;
}

// A hole of diameter 1 and depth 5 in the solid, located by a point at
// `at`: null when it does not regenerate.
HoleClass* addHoleAt(SolidClass* solid, Pt3D at)
{
    auto* hole = new HoleClass(212, 1, 0);
    hole->SetName("Hole");
    thelist->Insert(hole);
    hole->SetDiameter(1, 0);
    hole->SetDepth(5, 0);
    LINK_AddPCLink(solid, hole, LINK_SOLID_HOLE, 0, LINK_CLASS_HISTORY);
    auto* centre = new PointClass(at);
    thelist->Insert(centre);
    centre->Regen();
    LINK_AddPCLink(centre, hole, LINK_FEATURE_LOCATION, 0, LINK_CLASS_ORDINARY);
    return hole->Regen() == 1 ? hole : nullptr;
}

// The last edge of the solid with both ends at (y, z); -1 without one.
long edgeAtYZ(SolidClass* solid, double y, double z)
{
    const std::vector<long> edges = testing_support::edgesAtYZ(solid, y, z);
    return edges.empty() ? -1 : edges.back();
}

// A part of a block and a fillet on its top front edge (see the usage above).
void addFilletPart()
{
    BlockClass* box = addBlock(Pt3D(0, 0, 0), 2);
    box->SetName("Block");
    // The top front edge: both ends at the least y and the greatest z.
    struct Ends {
        long id;
        Pt3D a, b;
    };
    std::vector<Ends> edges;
    double front = 1e300, top = -1e300;
    for (long id : box->data.edgeIds) {
        Ends e{id, {}, {}};
        Pt3D ta, tb;
        long type = 0;
        double length = 0;
        if (!GEI_EdgeProperties(box, id, &type, &e.a, &e.b, &ta, &tb, &length, nullptr)) continue;
        edges.push_back(e);
        front = std::min({front, e.a.y, e.b.y});
        top = std::max({top, e.a.z, e.b.z});
    }
    long edge = -1;
    for (const Ends& e : edges)
        if (std::abs(e.a.y - front) < 1e-9 && std::abs(e.b.y - front) < 1e-9 && std::abs(e.a.z - top) < 1e-9 &&
            std::abs(e.b.z - top) < 1e-9)
            edge = e.id;
    BlendSolidClass* fillet = addQuarterFillet(box, edge);
    fillet->Regen();
    fillet->SetEdgeFaceIds(0);
    box->SetOwnerKind(1);
    if (SolidClass* part = SOLIDU_GetHistoryContainer(box, 1)) part->SetName("Part");
}

// A drilled block filleted on its top front edge (see the usage above).
void addDrilledFilletPart()
{
    auto* box = new BlockClass(Pt3D(0, 0, 0), 4, 4, 1);
    thelist->Insert(box);
    if (box->Regen() != 1) return;
    box->SetName("Block");
    // The block's corner point is not its least corner: its extents tell.
    Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    GEI_GetExtents(box, 0, &lo, &hi);
    HoleClass* hole = addHoleAt(box, Pt3D((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, hi.z));
    if (hole == nullptr) return;
    // Each feature's parent is hidden as the feature tools hide it.
    box->SetOwnerKind(1);
    const long edge = edgeAtYZ(hole, lo.y, hi.z);
    if (edge == -1) return;
    BlendSolidClass* fillet = addQuarterFillet(hole, edge);
    if (fillet->Regen() != 1) return;
    fillet->SetEdgeFaceIds(0);
    hole->SetOwnerKind(1);
    if (SolidClass* part = SOLIDU_GetHistoryContainer(box, 1)) part->SetName("Part");
}

// A block and a fillet on its two top edges along X (see the usage above).
void addTwoEdgeFillet()
{
    auto* box = new BlockClass(Pt3D(-9, -2, 0), 4, 4, 2);
    thelist->Insert(box);
    box->Regen();
    auto* fillet = new BlendSolidClass();
    fillet->m_flags.SetSubType(235);
    fillet->data.values[0] = 0.5;
    fillet->data.options[3] = 22; // a radius per edge
    for (long id : box->data.edgeIds) {
        Pt3D a, b, ta, tb;
        long type = 0;
        double length = 0;
        if (!GEI_EdgeProperties(box, id, &type, &a, &b, &ta, &tb, &length, nullptr)) continue;
        if (std::abs(a.z - 2) < 1e-9 && std::abs(b.z - 2) < 1e-9 && std::abs(a.y - b.y) < 1e-9)
            fillet->SetEdgeProperties(id, -1, -1, 0.5, 0);
    }
    thelist->Insert(fillet);
    LINK_AddPCLink(box, fillet, LINK_SOLID_FILLET, 1, LINK_CLASS_HISTORY);
    fillet->Regen();
    fillet->SetEdgeFaceIds(0);
    box->SetOwnerKind(1);
}

void addViews();

void addBracketPart()
{
    const Pt3D corners[4] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 3, 0), Pt3D(0, 3, 0)};
    qozList outline;
    std::vector<LineClass*> lines;
    for (int i = 0; i < 4; ++i) {
        auto* line = new LineClass(corners[i], corners[(i + 1) % 4]);
        thelist->Insert(line);
        line->Regen();
        outline.Add(line);
        lines.push_back(line);
    }
    // The region the extrusion tool makes of the picked curves, owned by
    // the extrusion, the curves its profile.
    auto* region = new ASurfClass();
    if (GEI_CurveToFaces(outline, region) <= 0) {
        delete region;
        return;
    }
    region->SetOwnerKind(1);
    thelist->Insert(region);
    for (LineClass* line : lines) LINK_AddPCLink(line, region, LINK_PROFILE, 0, LINK_CLASS_ORDINARY);
    auto* extrusion = new SolidClass();
    extrusion->m_flags.SetSubType(4);
    extrusion->SetName("Extrude");
    extrusion->data.values[0] = 1;
    extrusion->data.values[4] = 0, extrusion->data.values[5] = 0, extrusion->data.values[6] = 1;
    thelist->Insert(extrusion);
    LINK_AddPCLink(region, extrusion, LINK_SOLID_EXTRUDE_VEC, 0, LINK_CLASS_ORDINARY);
    if (extrusion->Regen() != 1) return;
    HoleClass* hole = addHoleAt(extrusion, Pt3D(2, 1.5, 1));
    if (hole == nullptr) return;
    // Each feature's parent is hidden as the feature tools hide it.
    extrusion->SetOwnerKind(1);
    BlendSolidClass* fillet = addQuarterFillet(hole, edgeAtYZ(hole, 0, 1));
    if (fillet->Regen() != 1) return;
    fillet->SetEdgeFaceIds(0);
    hole->SetOwnerKind(1);
    if (SolidClass* part = SOLIDU_GetHistoryContainer(extrusion, 1)) part->SetName("Bracket");
    auto* construction = new LineClass(Pt3D(-2, 0, 0), Pt3D(6, 0, 0));
    construction->m_flags.SetSubType(3);
    thelist->Insert(construction);
    construction->Regen();
    addViews();
}

// A part of a 40 x 40 x 2 plate and a round boss of radius 2 and height 3
// standing on its top at (10, 0), united (see the usage above).
void addBossPart()
{
    auto* plate = new BlockClass(Pt3D(-20, -20, 0), 40, 40, 2);
    thelist->Insert(plate);
    plate->Regen();
    plate->SetName("Plate");
    auto* boss = new CylinderClass(Pt3D(10, 0, 2), Pt3D(10, 0, 5), 2.0, 2.0);
    thelist->Insert(boss);
    boss->Regen();
    auto* part = new SolidClass;
    part->m_flags.SetSubType(200);
    part->SetName("Boss");
    LINK_AddPCLink(plate, part, LINK_SOLID_UNION, 0, LINK_CLASS_HISTORY);
    LINK_AddPCLink(boss, part, LINK_SOLID_UNION, 0, 1);
    thelist->Insert(part);
    part->Regen();
    SOLIDU_PushDownLinksFonts(plate, part);
    plate->SetOwnerKind(1);
    boss->SetOwnerKind(1);
    if (SolidClass* history = SOLIDU_GetHistoryContainer(plate, 1)) history->SetName("Part");
}

// The profile journals' square (see the usage above).
// Curves for a mesh through curves and polygon profiles for extruded
// meshes, apart from each other in the start-up view.
void addMeshProfiles()
{
    for (double y : {4.0, 3.0, 2.0}) {
        auto* line = new LineClass(Pt3D(-8, y, 0), Pt3D(-5, y, 0));
        thelist->Insert(line);
        line->Regen();
    }
    for (double x : {-3.0, -1.5, 0.0}) {
        const Pt3D corners[4] = {{x, -1.5, 0}, {x + 0.8, -1.5, 0}, {x + 0.8, -0.7, 0}, {x, -0.7, 0}};
        if (PolyClass* p = POLY_CreateArb(corners, 4, 0)) thelist->Insert(p);
    }
}

void addProfileSquare()
{
    const Pt3D corners[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    for (int i = 0; i < 4; ++i) {
        auto* line = new LineClass(corners[i], corners[(i + 1) % 4]);
        thelist->Insert(line);
        line->Regen();
    }
}

// Two primitives: a 2 x 3 x 4 block standing on the origin and a cylinder
// of radius 1 and height 3 at (5, 0, 0).
void addTwoSolids()
{
    for (SolidClass* s : {static_cast<SolidClass*>(new BlockClass(Pt3D(0, 0, 0), 2, 3, 4)),
                          static_cast<SolidClass*>(new CylinderClass(Pt3D(5, 0, 0), Pt3D(5, 0, 3), 1.0, 1.0))}) {
        thelist->Insert(s);
        s->Regen();
    }
}

// Three identical 2 x 3 x 4 blocks of steel (material 1, 0.2836 pounds per
// cubic inch) side by side, from x = 0, 5 and 10: one item of a bill of
// materials.
void addThreeBoxes()
{
    for (double x : {0.0, 5.0, 10.0}) {
        auto* s = new BlockClass(Pt3D(x, 0, 0), 2, 3, 4);
        thelist->Insert(s);
        s->Regen();
        if (SolidClass* holder = SOLIDU_GetHistoryContainer(s, 1)) {
            holder->SetMaterialId(1);
            holder->SetDensity(0.2836);
        }
    }
}

// Two named parts of steel that carry no set of attributes: a 2 x 3 x 4
// block "Bracket" from the origin and a cylinder "Shaft" of radius 1 and
// height 3 at x = 5.
void addNamedParts()
{
    const std::pair<SolidClass*, const char*> parts[] = {
        {new BlockClass(Pt3D(0, 0, 0), 2, 3, 4), "Bracket"},
        {new CylinderClass(Pt3D(5, 0, 0), Pt3D(5, 0, 3), 1.0, 1.0), "Shaft"}};
    for (const auto& [s, name] : parts) {
        thelist->Insert(s);
        s->Regen();
        s->SetName(name);
        if (SolidClass* holder = SOLIDU_GetHistoryContainer(s, 1)) {
            holder->SetMaterialId(1);
            holder->SetDensity(0.2836);
        }
    }
}

// Two 2 x 2 x 2 blocks, the second standing on (1, 1, 1): they share the
// unit cube from (0, 0, 1) to (1, 1, 2).
// A drilled block (40 x 20 x 20 from the origin, the hole along y) and,
// beside it, a 20-unit cube with its four upright edges rounded: solids whose
// hidden lines show a hole and tangent edges.
void addHiddenLineSolids()
{
    for (BODY* body : {test_bodies::drilledBlock(), test_bodies::filletedBox(50)}) {
        auto* solid = new SolidClass();
        GEI_AssignBody(solid, body, 0);
        thelist->Insert(solid);
        solid->Regen();
    }
}

void addOverlappingBoxes()
{
    for (SolidClass* s : {new BlockClass(Pt3D(0, 0, 0), 2, 2, 2), new BlockClass(Pt3D(1, 1, 1), 2, 2, 2)}) {
        thelist->Insert(s);
        s->Regen();
    }
}

// A small assembly made with the assembly tools: a 4 x 4 x 1 base plate,
// a block below it mated onto its top face, and a block above and in front
// of it whose front face is aligned with the plate's.
void addAssembly()
{
    auto* base = new BlockClass(Pt3D(0, 0, 0), 4, 4, 1);
    auto* mated = new BlockClass(Pt3D(1, 1, -4), 1, 1, 2);
    auto* aligned = new BlockClass(Pt3D(-1, -6, 3), 1, 2, 1);
    for (SolidClass* s : {static_cast<SolidClass*>(base), static_cast<SolidClass*>(mated),
                          static_cast<SolidClass*>(aligned)}) {
        thelist->Insert(s);
        s->Regen();
    }
    auto placeOf = [](SolidClass* s, const Pt3D& p, long* id, double* u, double* v) {
        Pt3D closest;
        *id = -1;
        GEI_FindClosestPoint(s, p, &closest, u, v, id);
    };
    AssemblyPlaces mate, align;
    // The blocks stand on the centres of their bases.
    placeOf(mated, Pt3D(1, 1, -4), &mate.fromId, &mate.fromU, &mate.fromV);
    placeOf(base, Pt3D(0, 0, 1), &mate.toId, &mate.toU, &mate.toV);
    ASSEMBLY_MakeConstraint(1, mated, base, mate, 0, 3339);
    placeOf(aligned, Pt3D(-1, -7, 3.5), &align.fromId, &align.fromU, &align.fromV);
    placeOf(base, Pt3D(0, -2, 0.5), &align.toId, &align.toU, &align.toV);
    MakeAlignObj(aligned, base, align.fromId, align.fromU, align.fromV, align.toId, align.toU, align.toV, 1);
}

// The assembly journals' parts: a 4 x 4 x 1 plate standing on the origin
// (the fixed part) and a 2-unit block standing on (-6, 2, 0) beside it.
void addAssemblyParts()
{
    for (SolidClass* s : {new BlockClass(Pt3D(0, 0, 0), 4, 4, 1), new BlockClass(Pt3D(-6, 2, 0), 2, 2, 2)}) {
        thelist->Insert(s);
        s->Regen();
    }
}

// The block of the split and replace documents, standing on the origin.
void addTenUnitBlock()
{
    addBlock(Pt3D(0, 0, 0), 10);
}

// The curves of the blend journals, beside the 10-unit block they type
// (base centre on the origin): a line on the block's top face, one unit in
// from its back edge and longer than it at both ends, and a line drawn as
// the graph of a radius from 1 to 0.5, to the block's left.
void addBlendCurves()
{
    const Pt3D ends[][2] = {{{-6, 4, 10}, {6, 4, 10}}, {{-9, 1, 0}, {-6, 0.5, 0}}};
    for (const auto& e : ends) {
        auto* line = new LineClass(e[0], e[1]);
        thelist->Insert(line);
        line->Regen();
    }
}

// The split journals' document (see the usage above).
void addSplitCutters()
{
    addTenUnitBlock();
    auto* plane = new SurfClass();
    plane->m_flags.subType = PSURF_PLANE;
    SurfStruct& p = plane->Plane();
    const Pt3D x(1, 0, 0), y(0, 1, 0), o(-7.5, 0, 2);
    p.planeNormal = p.homeNormal = Pt3D(0, 0, 1);
    p.planeXAxis = p.homeXAxis = x;
    p.planeYAxis = p.homeYAxis = y;
    p.sizeMode = 2;
    const Pt3D nine[9] = {o, o + x + y, o + x - y, o - x - y, o - x + y, o + x, o - y, o - x, o + y};
    plane->AssignPts(nine, 9);
    thelist->Insert(plane);
    plane->Regen();
}

// A free-form sheet ruled between two rail lines, both in the document.
void addRuledSheet(const Pt3D& a0, const Pt3D& a1, const Pt3D& b0, const Pt3D& b1);

// The split journals' second document: the block and a flat free-form
// sheet across it at z = 3, 14 units square about the z axis (past the
// block on every side).
void addSplitSheet()
{
    addTenUnitBlock();
    addRuledSheet(Pt3D(-7, -7, 3), Pt3D(7, -7, 3), Pt3D(-7, 7, 3), Pt3D(7, 7, 3));
}

// The replace journal's document (see the usage above). The sheet is made
// after the block: a click where both lie under the pointer at the same
// depth finds the sheet first.
void addBlockAndSheet()
{
    addTenUnitBlock();
    auto* sheet = SURFU_GetNewSurface(ASURF_RULED);
    sheet->m_flags.subType = ASURF_RULED;
    thelist->Insert(sheet);
    for (const double y : {-5.0, 5.0}) {
        auto* line = new LineClass(Pt3D(-5, y, 10), Pt3D(5, y, 10));
        thelist->Insert(line);
        line->Regen();
        LINK_AddPCLink(line, sheet, LINK_RULED_SURF, 0, 1);
    }
    sheet->Regen();
}

// The parting line journal's document (see the usage above).
void addBeltedBlock()
{
    addBlock(Pt3D(-2, 1.5, 0), 4);
    const Pt3D corners[4] = {Pt3D(-4, -0.5, 2), Pt3D(0, -0.5, 2), Pt3D(0, 3.5, 2), Pt3D(-4, 3.5, 2)};
    for (int i = 0; i < 4; ++i) {
        auto* line = new LineClass(corners[i], corners[(i + 1) % 4]);
        thelist->Insert(line);
        line->Regen();
    }
}

// The curve deformation journal's document (see the usage above).
// A 2-unit block (base centre on the origin), a line beside it to walk
// along, and the document's sunlight on with its time line from 8:00 to
// 18:00 on 21 June 2024 at latitude 48: a sun study's drawing, all of it
// in the drawing window's first view.
void addSunStudyBlock()
{
    addBlock(Pt3D(0, 0, 0), 2);
    auto* line = new LineClass(Pt3D(-8, -2, 0.5), Pt3D(-2, -2, 0.5));
    thelist->Insert(line);
    line->Regen();
    SunLightRenderProperties* sun = RENU_GetSunLightRenderProperties(1);
    if (sun == nullptr) return;
    sun->on = 1;
    sun->useTimeLine = 1;
    sun->latitude = 48.0;
    sun->year = 2024, sun->month = 6, sun->day = 21, sun->hour = 8, sun->minute = 0, sun->second = 0;
    const int32_t end[6] = {2024, 6, 21, 18, 0, 0};
    std::copy(end, end + 6, sun->end);
}

void addBlockAndCurveAbove()
{
    addTenUnitBlock();
    auto* line = new LineClass(Pt3D(-3, 0, 12), Pt3D(3, 0, 12));
    thelist->Insert(line);
    line->Regen();
}

// A curve of the sketch, on its profile layer; the sketch's five layers
// are made with its first curve, as a sketch made from curves gets them.
void addSketchMember(SolidClass* sketch, EntData* curve)
{
    if (sketch == nullptr) {
        delete curve;
        return;
    }
    uint16_t* own = sketch::layerIds(sketch);
    if (own[0] == 0) {
        uint16_t ids[5] = {};
        DCM_CreateSketchLayers(sketch->m_flags.id, ids[0], ids[1], ids[2], ids[3], ids[4]);
        sketch->SetLayerId(ids[0]);
        for (int i = 0; i < 4; ++i) own[i] = ids[i + 1];
    }
    curve->Regen();
    thelist->Insert(curve);
    curve->ChangeLayer(own[0], nullptr);
    LINK_AddPCLink(curve, sketch, LINK_SKETCH, 0, 2);
}

// A free-form sheet ruled between two rail lines, both in the document.
void addRuledSheet(const Pt3D& a0, const Pt3D& a1, const Pt3D& b0, const Pt3D& b1)
{
    auto* sheet = SURFU_GetNewSurface(ASURF_RULED);
    sheet->m_flags.subType = ASURF_RULED;
    thelist->Insert(sheet);
    for (const auto& [from, to] : {std::pair{a0, a1}, std::pair{b0, b1}}) {
        auto* rail = new LineClass(from, to);
        thelist->Insert(rail);
        rail->Regen();
        LINK_AddPCLink(rail, sheet, LINK_RULED_SURF, 0, 1);
    }
    sheet->Regen();
}

// The surface editing journals' document: a flat sheet, a line through it
// and a line across it.
void addSurfaceEdit()
{
    addRuledSheet(Pt3D(-2, -2, 0), Pt3D(-2, 2, 0), Pt3D(2, -2, 0), Pt3D(2, 2, 0));
    auto* slanted = new LineClass(Pt3D(-3, -1, -1), Pt3D(3, 1, 1));
    thelist->Insert(slanted);
    slanted->Regen();
    auto* across = new LineClass(Pt3D(0.5, -3, 0), Pt3D(0.5, 3, 0));
    thelist->Insert(across);
    across->Regen();
}

// The cut journal's document: the editing journals' sheet and lines, and
// a plane of normal (1, 0, 1) through (-1, 0, 0), which meets the sheet
// along x = -1; its square of half side 1 seen from above spans x from
// -1.71 to -0.29 and y from -1 to 1.
void addSurfaceCut()
{
    addSurfaceEdit();
    auto* plane = new SurfClass();
    plane->m_flags.subType = PSURF_PLANE;
    SurfStruct& p = plane->Plane();
    const double r = std::sqrt(0.5);
    const Pt3D x(r, 0, -r), y(0, 1, 0);
    p.planeNormal = p.homeNormal = Pt3D(r, 0, r);
    p.planeXAxis = p.homeXAxis = x;
    p.planeYAxis = p.homeYAxis = y;
    p.sizeMode = 2;
    const Pt3D o(-1, 0, 0);
    const Pt3D nine[9] = {o, o + x + y, o + x - y, o - x - y, o - x + y, o + x, o - y, o - x, o + y};
    plane->AssignPts(nine, 9);
    thelist->Insert(plane);
    plane->Regen();
}

// The join journal's document: the six faces of a block of side 2 as six
// separate sheets, the block itself left out.
void addBoxFaces()
{
    BlockClass* box = addBlock(Pt3D(0, 0, 0), 2);
    GEI_ExplodeSolid(box, 0);
    thelist->Remove(box);
    delete box;
    thelist->ForEachData([](EntData* e) { e->m_flags.selected = 0; });
}

// The tangent cover journal's document: the editing journals' sheet and
// lines, then three lines that close a rectangle on its edge y = 2: up
// x = 2 to y = 5, back along y = 5 and down x = -2.
void addSurfaceCover()
{
    addSurfaceEdit();
    const Pt3D corners[4] = {Pt3D(2, 2, 0), Pt3D(2, 5, 0), Pt3D(-2, 5, 0), Pt3D(-2, 2, 0)};
    for (int k = 0; k < 3; ++k) {
        auto* side = new LineClass(corners[k], corners[k + 1]);
        thelist->Insert(side);
        side->Regen();
    }
}

// The document of the journals between sheets: the flat sheet of the
// editing journals, a slanted sheet crossing it along x = 1, a flat sheet
// beyond its edge y = 2, a flat sheet overlapping its corner, two bicubic
// patches side by side, and a floor with a slope rising from its edge.
void addSurfaceSheets()
{
    addRuledSheet(Pt3D(-2, -2, 0), Pt3D(-2, 2, 0), Pt3D(2, -2, 0), Pt3D(2, 2, 0));
    addRuledSheet(Pt3D(0, -2, -0.5), Pt3D(0, 2, -0.5), Pt3D(4, -2, 1.5), Pt3D(4, 2, 1.5));
    addRuledSheet(Pt3D(-2, 4, 2), Pt3D(-2, 8, 2), Pt3D(2, 4, 2), Pt3D(2, 8, 2));
    addRuledSheet(Pt3D(-4, 1, 0), Pt3D(-4, 3, 0), Pt3D(-1, 1, 0), Pt3D(-1, 3, 0));
    for (const auto& [x0, bump] : {std::pair{-9.0, 0.5}, std::pair{-6.6, -0.5}}) {
        ASurfClass* patch = nullptr;
        if (NurbToASurf(SURFTEST_PatchRecord(x0, -1, 0, 2, bump, 3), nullptr, nullptr, &patch) != 1) continue;
        thelist->Insert(patch);
        patch->CheckDisplayStatus();
    }
    addRuledSheet(Pt3D(-9, 2, 0), Pt3D(-9, 5, 0), Pt3D(-6, 2, 0), Pt3D(-6, 5, 0));
    addRuledSheet(Pt3D(-6, 2, 0), Pt3D(-6, 5, 0), Pt3D(-4.5, 2, 1.5), Pt3D(-4.5, 5, 1.5));
}

// A 2 x 2 x 2 block standing on the origin and a sketch on its top face
// (z = 2) that holds one free line, from (-0.5, 0.5) to (1.5, 0.5): past
// the face's edge, where the line alone lies under the pointer.
void addSketchBox()
{
    BlockClass* box = addBlock(Pt3D(0, 0, 0), 2);
    Pt3D closest;
    double u = 0, v = 0;
    long face = -1;
    if (GEI_FindClosestPoint(box, Pt3D(0, 0, 2), &closest, &u, &v, &face) != 1) return;
    sketchData.carrier = box;
    sketchData.carrierFaceId = face;
    sketchData.faceU = u;
    sketchData.faceV = v;
    Pt3D normal(0, 0, 1), xDir(1, 0, 0);
    EntData* plane = nullptr;
    SolidClass* sketch = Create2DSketchEntity(Pt3D(0, 0, 2), normal, xDir, &plane);
    sketchData.carrier = nullptr;
    addSketchMember(sketch, new LineClass(Pt3D(-0.5, 0.5, 2), Pt3D(1.5, 0.5, 2)));
}

// A free sketch of the XY plane with a slanted line and two circles of
// different radii, for constraints to move.
void addConstraintSketch()
{
    Pt3D normal(0, 0, 1), xDir(1, 0, 0);
    EntData* plane = nullptr;
    SolidClass* sketch = Create2DSketchEntity(Pt3D(0, 0, 0), normal, xDir, &plane);
    addSketchMember(sketch, new LineClass(Pt3D(-3, 1, 0), Pt3D(-1, 2, 0)));
    addSketchMember(sketch, new CircleClass(Pt3D(1.5, 2, 0), 0.5, Pt3D(0, 0, 1)));
    addSketchMember(sketch, new CircleClass(Pt3D(3, 2, 0), 0.8, Pt3D(0, 0, 1)));
}

// A free sketch of the XY plane holding four lines that close a skewed
// quadrilateral, with the constraints of a rectangle: the bottom and top
// horizontal, the sides vertical, each end on the next line's start. A
// driving horizontal dimension "D1" measures the bottom line, its text
// below it at (0, -2); the document variable of its name holds its length.
void addRectangleSketch()
{
    Pt3D normal(0, 0, 1), xDir(1, 0, 0);
    EntData* plane = nullptr;
    SolidClass* sketch = Create2DSketchEntity(Pt3D(0, 0, 0), normal, xDir, &plane);
    const Pt3D corners[5] = {Pt3D(-2, -1, 0), Pt3D(1.8, -0.9, 0), Pt3D(1.9, 1.1, 0), Pt3D(-2.1, 1, 0), Pt3D(-2, -1, 0)};
    LineClass* sides[4] = {};
    for (int k = 0; k < 4; ++k) {
        sides[k] = new LineClass(corners[k], corners[k + 1]);
        addSketchMember(sketch, sides[k]);
    }
    if (sketch == nullptr) return;
    const short directions[4] = {DCM_HORIZONTAL, DCM_VERTICAL, DCM_HORIZONTAL, DCM_VERTICAL};
    for (int k = 0; k < 4; ++k) {
        DCM_InsertConstraint(new DCMClass(directions[k]), {sides[k]});
        auto* meet = new DCMClass(DCM_COINCIDENT);
        meet->pointId1 = -3;
        meet->pointId2 = -1;
        DCM_InsertConstraint(meet, {sides[k], sides[(k + 1) % 4]});
    }
    auto* d = new DimenClass(&gDimenData);
    d->m_flags.SetSubType(DIMKIND_Horizontal);
    d->Settings().dimFlags |= DIMFLAG_Driving;
    const Pt3D pts[3] = {corners[0], corners[1], Pt3D(0, -2, 0)};
    d->AssignPts(pts, 3);
    d->pointId1 = -1;
    d->pointId2 = -3;
    DIMEN_UpdateFirstOffset(d);
    thelist->Insert(d);
    LINK_AddPCLink(sides[0], d, LINK_DIM_TEXT, 0, 1);
    d->ChangeLayer(sketch::layerIds(sketch)[0], nullptr);
    d->SetPartName("D1");
    d->Regen();
    auto* v = new VarEquation(VAR_KIND_DISTANCE);
    std::snprintf(v->name, sizeof v->name, "D1");
    v->value = d->GetDimValue();
    DCM_AddVariable(v);
}

// A block of 2 on each side, its top face at z = 2, for a sketch to be
// made on and constrained.
void addConstraintBox()
{
    addBlock(Pt3D(0, 0, 0), 2);
}

// A clip plane facing the view, 120 pixels a side, its origin on the
// drawing's pixel (300, 200), showing its handles.
void addClipPlane()
{
    Pt3D o, across;
    curview->WinToMod(short(300), short(200), &o.x, &o.y, &o.z);
    curview->WinToMod(short(360), short(200), &across.x, &across.y, &across.z);
    o.z = 0;
    const double half = std::fabs(across.x - o.x);
    auto* plane = new SurfClass();
    plane->m_flags.subType = PSURF_PLANE;
    SurfStruct& p = plane->Plane();
    p.planeNormal = p.homeNormal = Pt3D(0, 0, 1);
    p.planeXAxis = p.homeXAxis = Pt3D(1, 0, 0);
    p.planeYAxis = p.homeYAxis = Pt3D(0, 1, 0);
    p.clipOn = 1;
    p.sizeMode = 2;
    p.sectionColorMode = 3;
    p.sectionColor = RGB8{230, 170, 40};
    const Pt3D nine[9] = {o,
                          o + Pt3D(half, half, 0),
                          o + Pt3D(half, -half, 0),
                          o + Pt3D(-half, -half, 0),
                          o + Pt3D(-half, half, 0),
                          o + Pt3D(half, 0, 0),
                          o + Pt3D(0, -half, 0),
                          o + Pt3D(-half, 0, 0),
                          o + Pt3D(0, half, 0)};
    plane->AssignPts(nine, 9);
    plane->m_flags.displayFlags |= DISPLAY_ShowPoints;
    thelist->Insert(plane);
    plane->Regen();
    // A block that the plane cuts, off the plane's origin, corners and
    // handles so that the journals' clicks still find the plane.
    auto* block = new BlockClass(o + Pt3D(-0.5 * half, 0.5 * half, -0.3 * half), 0.6 * half, 0.6 * half, 0.6 * half);
    thelist->Insert(block);
    block->Regen();
}

// A text of each kind; the curve text lies along a line of its own.
// Two drawing views on the sheet, their curves linked to them by hand: a
// standard view at scale 0.5 and a detail view at scale 2 with its name and
// scale label shown.
void addViews()
{
    ViewClass* sheet = curDrawView != nullptr ? curDrawView : curview;
    if (sheet == nullptr) return;
    const struct {
        unsigned char kind;
        double scale;
        Pt3D corner0, corner1;
        bool labels;
    } rows[] = {
        {AUXVIEW_Standard, 0.5, Pt3D(-5, 3, 0), Pt3D(-1, -1, 0), false},
        {AUXVIEW_Detail, 2.0, Pt3D(1, 3, 0), Pt3D(5, -1, 0), true},
    };
    for (const auto& r : rows) {
        Pt3D corners[2] = {r.corner0, r.corner1};
        auto* v = new AuxViewClass(sheet, corners, 0);
        v->m_flags.SetSubType(r.kind);
        v->Scale(r.scale);
        v->showFrame = 1;
        v->DrawName(r.labels ? 1 : 0);
        v->DrawScale(r.labels ? 1 : 0);
        v->AutoName("A");
        thelist->Insert(v);
        // A square of four lines inside the frame, as the view's curves,
        // small enough to show whole at the view's scale.
        const double inset = r.scale > 1 ? 1.5 : 1.0;
        const double x0 = r.corner0.x + inset, y0 = r.corner1.y + inset, x1 = r.corner1.x - inset,
                     y1 = r.corner0.y - inset;
        const Pt3D square[5] = {Pt3D(x0, y0, 0), Pt3D(x1, y0, 0), Pt3D(x1, y1, 0), Pt3D(x0, y1, 0), Pt3D(x0, y0, 0)};
        for (int i = 0; i < 4; ++i) {
            auto* line = new LineClass(square[i], square[i + 1]);
            line->m_flags.owningViewId = v->m_flags.id;
            line->m_flags.SetBitFlag(FLAG_DrawingViewCurve);
            thelist->Insert(line);
            line->Regen();
            LINK_AddPCLink(v, line, LINK_AUXVIEW_CHILD, 0, 1);
        }
        v->CalcExtents(1);
    }
}

// A standard view of `part` on the sheet in the frame of the two corners,
// looking from the first point of `sight` to the second with z up, its
// exact hidden lines in line mode 7 with the pens' options, in the shade
// mode; `setUp` sets what else the view needs before it is made.
AuxViewClass* addStandardView(ViewClass* sheet, EntData* part, std::array<Pt3D, 2> corners, const char* name,
                              std::array<Pt3D, 2> sight, short shadeMode, const unsigned char (&options)[5],
                              const std::function<void(AuxViewClass*)>& setUp = {})
{
    auto* v = new AuxViewClass(sheet, corners.data(), 0);
    v->m_flags.SetSubType(AUXVIEW_Standard);
    v->AutoName(name);
    v->view->MakeView(sight[0], sight[1], Pt3D(0, 0, 1));
    v->lineMode = 7;
    v->shadeMode = shadeMode;
    std::memcpy(v->hlOptions, options, sizeof options);
    if (setUp) setUp(v);
    thelist->Insert(v);
    AUXVIEW_UpdateWindowFrame(v);
    LINK_AddPCLink(part, v, LINK_AUXVIEW_PARENT, 0, 2);
    AUXVIEW_SetBackgroundRefinement(false);
    v->Regen(1);
    AUXVIEW_SetBackgroundRefinement(true);
    return v;
}

// A drilled block and a standard view of it with its exact hidden lines,
// and a dimension attached to one of the view's curves, the frame's left
// edge at x `left` on the sheet, the curves centred in the frame or not:
// the fixture of the journals of views that follow their model (left 3)
// and of those that derive views from it (left -7, where the untitled
// window shows the frame whole with room beside it, the curves centred).
void addDrilledViewAt(double left, bool centred)
{
    ViewClass* sheet = curDrawView != nullptr ? curDrawView : curview;
    if (sheet == nullptr) return;
    auto* block = new SolidClass();
    GEI_AssignBody(block, test_bodies::drilledBlock(1.0), 0);
    thelist->Insert(block);
    block->Regen();
    // Visible and hidden edges in the view's default pens.
    const unsigned char options[5] = {255, 255, 0, 0, 0};
    AuxViewClass* v = addStandardView(sheet, block, {Pt3D(left, 2, 0), Pt3D(left + 4, -2, 0)}, "A",
                                      {Pt3D(6, -5, 4), Pt3D(1, 0.5, 0.5)}, 0, options, [](AuxViewClass* made) {
                                          made->showFrame = 1;
                                          // The curves lie flat in the view's plane through the
                                          // origin, away from the block's own edges, so that a
                                          // click on the block picks the block.
                                          made->projectCurves = 1;
                                      });
    if (centred) v->CenterObjects(0);
    qozList generated;
    v->GetChildren(LINK_AUXVIEW_CHILD, &generated);
    for (long i = 0; i < generated.Count(); ++i) {
        EntData* curve = LINK_ListEntity(&generated, i);
        const auto* c = dynamic_cast<const CurveClass*>(curve);
        if (c == nullptr || c->EdgeId() == 0) continue;
        auto* d = new DimenClass(&gDimenData);
        d->m_flags.SetSubType(DIMKIND_Horizontal);
        DIMEN_StandardInitData(&d->Settings(), 1, 0);
        const Pt3D pts[3] = {Pt3D(left + 0.5, -1.5, 0), Pt3D(left + 2.5, -1.5, 0), Pt3D(left + 1.5, -1.8, 0)};
        d->AssignPts(pts, 3);
        thelist->Insert(d);
        d->Regen();
        LINK_AddPCLink(curve, d, LINK_DIMENSION, 0, 1);
        break;
    }
}

// The L bracket seen from the front in a view of the sheet, as the drawing
// wizard lays its views out: shaded without edges over the exact hidden
// lines, hidden edges left out; from the front its inner corner and its
// hole's sides are hidden.
void addShadedBracketView()
{
    ViewClass* sheet = curDrawView != nullptr ? curDrawView : curview;
    if (sheet == nullptr) return;
    auto* part = new SolidClass();
    GEI_AssignBody(part, test_bodies::lBracket(), 0);
    thelist->Insert(part);
    part->Regen();
    const unsigned char options[5] = {255, 0, 0, 255, 255};
    AuxViewClass* v = addStandardView(sheet, part, {Pt3D(-3, 2, 0), Pt3D(3, -2, 0)}, "F",
                                      {Pt3D(30, -100, 5), Pt3D(30, 0, 5)}, 5, options);
    v->ZoomExtents(0.8);
}

// A box seen from a corner in a photo-rendered view of the sheet, in its
// frame, its solids shown by the render alone: no edges drawn over it.
void addPhotoRenderedView()
{
    ViewClass* sheet = curDrawView != nullptr ? curDrawView : curview;
    if (sheet == nullptr) return;
    auto* part = new SolidClass();
    GEI_AssignBody(part, test_bodies::box(10, 10, 10), 0);
    // A grey part: the view's neutral material takes the part's colour.
    part->m_flags.pen.SetRGB(RGB8{170, 170, 170});
    thelist->Insert(part);
    part->Regen();
    const unsigned char options[5] = {0, 0, 0, 0, 0};
    AuxViewClass* v = addStandardView(sheet, part, {Pt3D(1, 7, 0), Pt3D(5, 3, 0)}, "P",
                                      {Pt3D(40, -30, 35), Pt3D(5, 5, 5)}, 17, options,
                                      [](AuxViewClass* made) { made->showFrame = 1; });
    v->ZoomExtents(0.8);
}

// Every drawing view regenerated with its exact hidden lines at once.
void regenerateViewsExactly()
{
    AUXVIEW_SetBackgroundRefinement(false);
    std::vector<AuxViewClass*> views;
    for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next())
        if (AuxViewClass* v = AUXVIEW_Cast(el->Data()); v != nullptr && v->m_flags.deleted == 0) views.push_back(v);
    for (AuxViewClass* v : views) v->Regen(1);
    AUXVIEW_SetBackgroundRefinement(true);
}

// Two lines, (-4, 0)-(0, 0) and (-4, 6)-(0, 6), and a horizontal dimension
// of the first one's start and end, linked to it as its measured entity.
void addLinkedDimension()
{
    auto* measured = new LineClass(Pt3D(-4, 0, 0), Pt3D(0, 0, 0));
    auto* other = new LineClass(Pt3D(-4, 6, 0), Pt3D(0, 6, 0));
    for (LineClass* line : {measured, other}) {
        thelist->Insert(line);
        line->Regen();
    }
    auto* d = new DimenClass(&gDimenData);
    d->m_flags.SetSubType(DIMKIND_Horizontal);
    const Pt3D pts[3] = {Pt3D(-4, 0, 0), Pt3D(0, 0, 0), Pt3D(-2, -2, 0)};
    d->AssignPts(pts, 3);
    d->pointId1 = -1;
    d->pointId2 = -3;
    DIMEN_UpdateFirstOffset(d);
    thelist->Insert(d);
    LINK_AddPCLink(measured, d, 78, 0, 1);
    d->Regen();
}

// One horizontal dimension per standard, each with its composed value
// text, and a GD&T frame with a row and a datum.
void addDimensions()
{
    for (unsigned short id = 1; id <= 9; ++id) {
        auto* d = new DimenClass(&gDimenData);
        d->m_flags.SetSubType(DIMKIND_Horizontal);
        DIMEN_StandardInitData(&d->Settings(), id, 0);
        const double y = 2.0 * id;
        const Pt3D pts[3] = {Pt3D(0, y, 0), Pt3D(2.375, y, 0), Pt3D(1, y + 0.5, 0)};
        d->AssignPts(pts, 3);
        d->ToleranceType(id % 2 == 0 ? 2 : 1);
        d->TolUpper(0.01);
        d->CalcText();
        thelist->Insert(d);
    }
    // The frame fills every compartment: a callout, two rows, each with
    // its modifiers, projected zone and three datums.
    auto* frame = new GDTDim(&gDimenData);
    GDTDimData& g = *frame->Settings().gdtData;
    g.repeatQty = 2;
    g.feature = 1;
    g.value = 0.5;
    g.tol1 = 0.01;
    g.tol2 = 0.02;
    g.minMaxAvg = 2;
    g.tolType = 1;
    g.reference = 1;
    g.allAround = 1;
    g.frmStyle = 2;
    for (int r = 0; r < 2; ++r) {
        GDTFeatureData& row = g.featureRows[r];
        row.geomCharac = static_cast<int16_t>(r == 0 ? 8 : 6);
        row.tolShape = 1;
        row.tolerance = 0.05 * (r + 1);
        row.unitBasis.intervalType = 1;
        row.unitBasis.length1 = 1;
        row.matCond = 1;
        row.modOther = 3;
        row.projTolZone = 1;
        row.projHeight = 0.75;
        for (int j = 0; j < 3; ++j) {
            GDTDatumRefs& datum = row.datums[j];
            datum.layout = static_cast<int16_t>(j == 2 ? 2 : 1);
            datum.ref1[0] = static_cast<char>('A' + j);
            datum.matCond1 = static_cast<int16_t>(j + 1);
            if (j == 2) std::strcpy(datum.ref2, "D");
        }
    }
    frame->ToleranceType(g.tolFormat);
    const Pt3D leader[2] = {Pt3D(0, 22, 0), Pt3D(1, 23, 0)};
    frame->AssignPts(leader, 2);
    frame->Regen();
    thelist->Insert(frame);
}

void addTwoDimensions()
{
    for (int i = 0; i < 2; ++i) {
        auto* d = new DimenClass(&gDimenData);
        d->m_flags.SetSubType(DIMKIND_Horizontal);
        DIMEN_StandardInitData(&d->Settings(), 1, 0);
        const double y = 3.0 * i;
        const Pt3D pts[3] = {Pt3D(0, y, 0), Pt3D(2.5, y, 0), Pt3D(1.25, y + 1, 0)};
        d->AssignPts(pts, 3);
        d->ToleranceType(2);
        // Over the line, where the text offset is the text's height above it.
        d->TextPlacement(3);
        d->TextOffset(0.05 * (i + 1), 1);
        d->TolUpper(0.01 * (i + 1));
        d->CalcText();
        thelist->Insert(d);
        d->Regen();
    }
}

void addTexts()
{
    struct Row {
        unsigned char kind;
        const char* text;
        const char* family;
        double height, angle;
        short just;
    } rows[] = {
        {TEXT_KindScreen, "Screen text", "Liberation Serif", 0.25, 0, 0},
        {TEXT_KindPlane, "Stick\\Ptwo lines", "Plotter", 0.5, 30, 0},
        {TEXT_KindCurve, "Along", "Plotter", 0.3, 0, 0},
        {TEXT_KindBox, "A box text", "DejaVu Sans", 0.2, 0, 2},
    };
    double y = 0;
    for (const Row& r : rows) {
        auto* t = new TextClass(Pt3D(0, y, 0));
        t->SetKind(r.kind);
        t->SetTextType(TEXT_GetFontID(r.family));
        t->SetHeight(r.height, 1);
        t->SetAngle(r.angle);
        t->SetJust(r.just);
        t->SetText(r.text);
        if (r.kind == TEXT_KindBox) {
            const Pt3D corners[2] = {Pt3D(0, y, 0), Pt3D(3, y - 1, 0)};
            t->AssignPts(corners, 2);
            t->SetStrPtr(r.text);
        }
        if (r.kind == TEXT_KindCurve) {
            auto* line = new LineClass(Pt3D(0, y, 0), Pt3D(5, y, 0));
            thelist->Insert(line);
            line->Regen();
            const Pt3D pts[3] = {Pt3D(0, y, 0), Pt3D(0, y, 0), Pt3D(0, y + 1, 0)};
            t->AssignPts(pts, 3);
            LINK_AddPCLink(line, t, LINK_TEXT_CURVE, 0, 1);
        }
        thelist->Insert(t);
        t->Regen();
        y += 2;
    }
}

// Events pushed into SDL's own queue from another thread, spaced so that
// neither a double click nor a drag is made of two clicks.
void pushClick(int h, int v)
{
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = h;
    motion.motion.y = v;
    SDL_PushEvent(&motion);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        SDL_Event button{};
        button.type = type;
        button.button.button = SDL_BUTTON_LEFT;
        button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        button.button.clicks = 1;
        button.button.x = h;
        button.button.y = v;
        SDL_PushEvent(&button);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    motion.motion.x = h + 1;
    motion.motion.y = v + 1;
    SDL_PushEvent(&motion);
}

void pushCommandKey(char letter)
{
    auto key = [](Uint32 type, SDL_Scancode code, SDL_Keycode sym, Uint16 mod) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    };
    const auto code = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (letter - 'a'));
    key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL);
    key(SDL_KEYDOWN, code, letter, KMOD_LCTRL);
    key(SDL_KEYUP, code, letter, KMOD_LCTRL);
    key(SDL_KEYUP, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_NONE);
}

void workTheProgram(std::vector<std::string> steps)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (const std::string& step : steps) {
        if (step.rfind("ctrl+", 0) == 0 && step.size() == 6) {
            pushCommandKey(step[5]);
        } else {
            int h = 0, v = 0;
            if (std::sscanf(step.c_str(), "%d,%d", &h, &v) == 2) pushClick(h, v);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
}

// Every window of the screen, front first, the prompt line's message and the
// Window menu's items, for the jobs that tell what a user sees.
void printScreenWindows()
{
    // A palette has no title: its internal name stands for it.
    std::map<const host::Window*, std::string> names;
    for (short i = 0; i < gWinCount; ++i)
        if (const qozWindowClass* rec = gWindows[i]; rec != nullptr && rec->Palette != nullptr && rec->WindowId >= 0 &&
                                                     rec->WindowId < kMaxWindowIds && windowptr[rec->WindowId] != nullptr)
            names[windowptr[rec->WindowId]] = rec->Palette->InternalName();
    for (const host::Window* w : platform::screen().windows().frontToBack()) {
        const host::Rect r = w->frameRect();
        const auto named = names.find(w);
        const host::Rect close = w->closeBoxRect();
        std::printf("window %d %d %d %d %d %d %d %d %s\n", int(w->layer()), w->visible() ? 1 : 0, r.left, r.top, r.right,
                    r.bottom, (close.left + close.right) / 2, (close.top + close.bottom) / 2,
                    named != names.end() ? named->second.c_str() : w->title().c_str());
    }
    std::printf("message %s\n", Prompt != nullptr ? Prompt->message : "");
    std::printf("shown %s\n", Prompt != nullptr ? Prompt->shownText : "");
    for (unsigned id : {unsigned(MENU_IdFile), unsigned(MENU_IdWindow), unsigned(MENU_IdPen), unsigned(MENU_IdPlanes)}) {
        const qozMenu* menu = menuBar != nullptr ? menuBar->Menu()->FindMenu(id) : nullptr;
        const host::Menu* shown = menu != nullptr ? platform::menuOfHandle(menu->Handle()) : nullptr;
        for (short i = 1; menu != nullptr && i <= menu->CountItems(); ++i) {
            char text[256] = "";
            SYS_GetMenuItemString(menu->Handle(), unsigned(i), text, sizeof text);
            const host::MenuItem* item = shown != nullptr ? shown->item(i) : nullptr;
            std::printf("menu %u %d %d %s\n", id, i, item != nullptr && item->enabled ? 1 : 0, text);
        }
    }
    // The layer manager's rows, open or not, sub-layers after their parent.
    walkTreeRows(_pDELayerMgrPg != nullptr ? _pDELayerMgrPg->GetTreeLayers() : nullptr, [](qozTreeItem* row) {
        std::printf("layerrow %s\n", row->GetLabel());
        return true;
    });
    std::fflush(stdout);
}

int finish(int code)
{
    if (globals != nullptr) globals->docChanged = 0;
    WINDOW_SetFileChanged(0);
    // The program quits before it shuts down: its documents close while the
    // kernel still runs, and nothing of them is left at exit.
    WINDOW_Quit();
    APP_ShutDown();
    return code;
}

// Plays the journal the program was started with; at its end `report`
// prints what the job looks at, and the program leaves the tool that waits,
// then its main loop.
int playAndReport(void (*report)())
{
    static void (*atEnd)() = nullptr;
    atEnd = report;
    JOURN_Hooks().alert = [](short, const char* text, const char*) {
        if (std::strcmp(text, "Journal Playback Complete!") != 0) return short(1);
        atEnd();
        std::fflush(stdout);
        NewOption = 1;
        globals->Quitting = 1;
        return short(1);
    };
    APP_MainLoop();
    return finish(0);
}

// ---- labels ----

// The dialog being checked, and what its drawing cut.
const char* gCheckedName = "";
bool gChecked = false;
int gCheckedCount = 0;

void reportClipped(const char* name, const std::vector<std::string>& cut)
{
    for (const std::string& c : cut) std::printf("%s: %s\n", name, c.c_str());
}

// What a dialog shows in turn before it is checked: each page of its
// category list or each filter of its formats list, the check of each
// named after the dialog and the page. Null: the dialog as it opens.
std::function<void(qozDialog&)> gCheckedWalk;

void checkShown(qozDialog& dialog)
{
    if (gCheckedWalk) gCheckedWalk(dialog);
    else reportClipped(gCheckedName, SYS_DialogClippedTexts(dialog.GetSysObj()));
}

void checkTopModalWalk(unsigned code)
{
    if (code != TIMER_FIRED || gChecked) return;
    qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (dialog == nullptr) return;
    gChecked = true;
    checkShown(*dialog);
    dialog->Terminate(0);
}

// Shows a dialog as its command does: a modal one is checked from its own
// loop at the first fetch, a modeless one once it is up.
void checkDialog(const char* name, qozDialog& dialog, std::function<void(qozDialog&)> walk = nullptr)
{
    gCheckedName = name;
    gChecked = false;
    gCheckedWalk = std::move(walk);
    qozTimer timer(checkTopModalWalk, 1);
    timer.Enable(1);
    dialog.Manage();
    if (!gChecked && !dialog.IsModal()) {
        gChecked = true;
        checkShown(dialog);
        dialog.Unmanage();
    }
    if (!gChecked) std::printf("%s: not shown\n", name);
    gCheckedWalk = nullptr;
    ++gCheckedCount;
}

// Each page of the dialog's category list in turn, as a click on its row
// shows it.
void walkCategories(qozDialog& dialog, qozListPgMgrControl* categories)
{
    if (categories == nullptr) {
        std::printf("%s: no categories\n", gCheckedName);
        return;
    }
    qozCtlPageMgr& pages = categories->PageMgr();
    for (long k = 0; k < pages.PageCount(); ++k) {
        qozCtlPage* page = pages.PageAt(k);
        if (page == nullptr) continue;
        categories->SetCurItem(page->GetId());
        const std::string name = std::string(gCheckedName) + ", " + page->GetTagLine();
        reportClipped(name.c_str(), SYS_DialogClippedTexts(dialog.GetSysObj()));
    }
}

// Prints "label index" for the drop-down's item that reads name (leaving the
// last item current, as walking the list does).
void printItemIndex(qozControl* control, const char* name, const char* label)
{
    auto* list = dynamic_cast<qozDropDownControl*>(control);
    unsigned count = 0;
    if (list == nullptr) return;
    list->GetItemCount(&count);
    for (unsigned i = 0; i < count; ++i) {
        char text[256] = "";
        list->SetCurItem(i);
        list->GetCurItem(text, sizeof text);
        if (std::strcmp(text, name) == 0) std::printf("%s %u\n", label, i);
    }
}

// Each filter of the import or export dialog's formats list in turn, with
// its options shown as a click on its row shows them.
void walkFormats(qozDialog& dialog)
{
    auto* list = dynamic_cast<qozListControl*>(dialog.FindControl(qozImportExportDlgC::kFormatsList));
    unsigned count = 0;
    if (list == nullptr || list->GetItemCount(&count) == 0 || count == 0) {
        std::printf("%s: no formats\n", gCheckedName);
        return;
    }
    for (unsigned k = 0; k < count; ++k) {
        list->SetCurItem(k);
        qozEventList chosen(EVT_LIST_SELCHANGE, list);
        dialog.SysDispatchEvent(&dialog, qozImportExportDlgC::kFormatsList, chosen);
        char tag[qozFileFilterC::kTagLineMax + 1] = {};
        unsigned at = 0;
        list->GetCurItem(&at, tag, sizeof tag);
        const std::string name = std::string(gCheckedName) + ", " + tag;
        reportClipped(name.c_str(), SYS_DialogClippedTexts(dialog.GetSysObj()));
    }
}

// The dialogs of the measuring, drawing, exchange and picking commands and
// the preferences, each as its command opens it on a small document.
void checkCommandDialogs()
{
    // Two overlapping blocks and a circle: what the measures and the pick
    // dialog are opened on.
    std::vector<SolidClass*> solids;
    for (double x : {0.0, 1.0}) {
        auto* block = new BlockClass(Pt3D(x, 0, 0), 2, 3, 4);
        thelist->Insert(block);
        block->Regen();
        solids.push_back(block);
    }
    auto* circle = new CircleClass(Pt3D(8, 0, 0), 1.5);
    thelist->Insert(circle);
    circle->Regen();
    {
        qozMassProp3DDlgC d(solids, 0, QOZ_DLG_MODAL);
        checkDialog("Mass Properties", d);
    }
    {
        const double values[13] = {7.0685834705770345, 8, 0, 0, 3.97607820, 3.97607820, 0, 0, 0, 1, 0, 0, 9.42477796};
        char unit[64] = "";
        UNIT_GetSymbol(-1, 2, unit, sizeof unit, 0);
        qozMassProp2DDlgC d(circle, values, unit, 0, QOZ_DLG_MODAL);
        checkDialog("Mass Properties, planar", d);
    }
    {
        qozInterferenceDlgC d(0, QOZ_DLG_MODAL);
        checkDialog("Interference", d);
    }
    for (unsigned direction : {1u, 0u}) {
        qozImportExportDlgC d(nullptr, direction, QOZ_DLG_MODAL, 0);
        checkDialog(direction == 1 ? "Import options" : "Export options", d, walkFormats);
    }
    {
        WizClass wizard;
        qozDrawWizDlgC d(wizard, 0, QOZ_DLG_MODAL);
        checkDialog("Drawing Wizard", d);
    }
    {
        qozBOMOptsDlgC d(0.2, 1, 0, 1, 0, QOZ_DLG_MODAL);
        checkDialog("BOM settings", d);
    }
    if (gSelect != nullptr && oneSelect != nullptr) {
        gSelect->candidateCount = 0;
        for (EntData* e : {static_cast<EntData*>(solids[0]), static_cast<EntData*>(solids[1]), static_cast<EntData*>(circle)}) {
            SelectInfoStruct& rec = oneSelect[gSelect->candidateCount++];
            rec.ent = e;
            rec.kind = PICK_KIND_OBJECT;
            rec.partCount = 0;
        }
        SelectStruct request = gSelect->defaults;
        qozPickObjDlgC d(oneSelect, &request, 0, 0xc000001);
        checkDialog("Pick Object", d);
        gSelect->candidateCount = 0;
    } else {
        std::printf("Pick Object: no selection state\n");
    }
    if (prefs != nullptr) {
        qozPrefsDlgC d(*prefs, 0, QOZ_DLG_MODAL);
        checkDialog("Preferences", d, [](qozDialog& shown) {
            walkCategories(shown, static_cast<qozPrefsDlgC&>(shown).Categories());
        });
    }
}

// The QuickBar as the tools load it, with the shipped labels.
void checkQuickBar()
{
    if (gQBar == nullptr) {
        std::printf("QuickBar: none\n");
        return;
    }
    const struct {
        std::vector<unsigned> labels;
        std::vector<unsigned char> types;
        std::vector<double> values;
    } bars[] = {
        {{134, 135, 136}, {5, 6, 7}, {-1234.5678, 0.25, 98765.4321}},
        {{222, 239}, {11, 2}, {12.5, 360}},
        {{337, 134}, {2, 5}, {255, 3}},
    };
    auto callback = [](char (*)[255], unsigned char const*, unsigned char, short) {};
    for (const auto& bar : bars) {
        char labels[2 * kQBarFields][255] = {};
        for (size_t i = 0; i < bar.labels.size(); ++i)
            std::snprintf(labels[i], sizeof labels[i], "%s", ISTR_Text(bar.labels[i]).c_str());
        QBAR_Load(static_cast<unsigned char>(bar.types.size()), labels, bar.values.data(), bar.types.data());
        QBAR_Activate(callback, 0);
        gQBar->Draw(1);
        reportClipped("QuickBar", SYS_ClippedEditBoxTexts());
        ++gCheckedCount;
    }
}

int checkLabels()
{
    RGB8 colour{};
    char text[256] = "Part 7";
    double x = 1, y = 2, z = 3, height = 0.25;
    uint16_t layer = 1;
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "/tmp";
    // The dialogs keep the titles and prompts they are given: these outlive them.
    const std::string colourTitle = ISTR_Text(937), textPrompt = ISTR_Text(1617), pointPrompt = ISTR_Text(2271);
    {
        qozColourDlgC d(colourTitle.c_str(), colour, QOZ_DLG_MODAL);
        checkDialog("Colour", d);
    }
    for (auto mode : {qozFileDialogMode::Open, qozFileDialogMode::Save, qozFileDialogMode::Folder}) {
        qozFileDialogC d(mode, home, mode == qozFileDialogMode::Save ? "Untitled 1.ke" : "");
        checkDialog(mode == qozFileDialogMode::Open ? "Open" : mode == qozFileDialogMode::Save ? "Save" : "Folder", d);
    }
    {
        qozInputStrDlgC d(nullptr, textPrompt.c_str(), text, 64, 0, QOZ_DLG_MODAL);
        checkDialog("Input text", d);
    }
    {
        qozInputXYZDlgC d(pointPrompt.c_str(), x, y, z, 0, QOZ_DLG_MODAL);
        checkDialog("Input point", d);
    }
    {
        qozLanguageSelectDlgC d(0, QOZ_DLG_MODAL);
        checkDialog("Language", d);
    }
    {
        qozMessageBoxDlgC d(nullptr, "A note that a file could not be read.", nullptr, MSGBOX_OK_CANCEL, true, 0,
                            QOZ_DLG_MODAL);
        checkDialog("Message box", d);
    }
    {
        qozMsgLogDlgC d(0);
        checkDialog("Message log", d);
    }
    {
        qozQTMovOptsDlgC d(qozQTMovOptsDlgC::kReadSavedMode, 0, QOZ_DLG_MODAL);
        checkDialog("Record Movie", d);
    }
    {
        qozPageSetupDlgC d(PrintPageFormat{});
        checkDialog("Page setup", d);
    }
    {
        qozPrintDlgC d(PrintSettings{});
        checkDialog("Print", d);
    }
    {
        qozFontSizeDlgC d(&height, "Kestro", 0, QOZ_DLG_MODAL);
        checkDialog("Text size", d);
    }
    {
        qozValidateObjLogDlgC d(0);
        checkDialog("Validation log", d);
    }
    {
        qozCurvatureOptsDlgC d(QOZ_DLG_MODAL);
        checkDialog("Curvature options", d);
    }
    {
        qozPerspectiveDistDlgC d(0, QOZ_DLG_MODAL);
        checkDialog("Perspective", d);
    }
    {
        qozSelectMaskDlgC d(0, 0);
        checkDialog("Select mask", d);
    }
    {
        qozDraftAsstFiltersDlgC d(0, 0);
        checkDialog("Snap filters", d);
    }
    {
        qozDraftAsstSettingsDlgC d(0, QOZ_DLG_MODAL);
        checkDialog("Snap settings", d);
    }
    {
        qozChangeLayerDlgC d(colourTitle.c_str(), &layer, QOZ_DLG_MODAL);
        checkDialog("Change layer", d);
    }
    {
        qozLinePatternDlgC d(0, 1.0, 0, QOZ_DLG_MODAL);
        checkDialog("Line pattern", d);
    }
    {
        qozPenStylesDlgC d(0, QOZ_DLG_MODAL);
        checkDialog("Pen styles", d);
    }
    {
        qozWorkPlnDlgC d(0, QOZ_DLG_MODAL);
        checkDialog("Work plane", d);
    }
    {
        qozConstLineDlgC d(0, QOZ_DLG_MODAL);
        checkDialog("Construction line", d);
    }
    {
        qozEyeDropFlags flags{};
        qozEyeDropperFiltersDlgC d(flags, 0, QOZ_DLG_MODAL);
        checkDialog("Eye dropper filters", d);
    }
    {
        qozShortCutMgrDlgC d(0, QOZ_DLG_MODAL);
        checkDialog("Shortcuts", d);
    }
    {
        qozStitchOptsDlgC d(0, QOZ_DLG_MODAL);
        d.SetMaxStitchGapSize(0.1);
        d.SetMaxHealGapSize(0.1);
        checkDialog("Stitching options", d);
    }
    for (short guide : {0, 1}) {
        qozAdvSkinOptsDlgC d(guide, 0, QOZ_DLG_MODAL);
        checkDialog(guide != 0 ? "Advanced skin options, guides" : "Advanced skin options", d);
    }
    checkCommandDialogs();
    checkQuickBar();
    std::printf("checked %d\n", gCheckedCount);
    return 0;
}

// A dialog opened as it would be, and the screen rectangles of its
// controls: "control NAME ID LEFT TOP RIGHT BOTTOM".
// The screen rectangles of a shown dialog's controls, as above.
void printControlBounds(qozDialog& d, const char* name, std::initializer_list<unsigned> ids)
{
    for (unsigned id : ids) {
        qozRect r;
        if (!d.GetControlBounds(id, r)) continue;
        qozPoint a{r.left, r.top}, b{r.right, r.bottom};
        SYS_MapPoint(a, d.GetSysObj(), 0);
        SYS_MapPoint(b, d.GetSysObj(), 0);
        std::printf("control %s %u %d %d %d %d\n", name, id, a.x, a.y, b.x, b.y);
    }
}

void printDialogControls(qozDialog& d, const char* name, std::initializer_list<unsigned> ids)
{
    d.Show(1);
    qozEvent opened(EVT_DLG_INIT, EVTGRP_DIALOG, nullptr);
    d.SysDispatchEvent(&d, SYS_OID_DIALOG, opened);
    printControlBounds(d, name, ids);
}

// The screen rectangle of an Edit Object dialog's control: "control ID
// LEFT TOP RIGHT BOTTOM"; nothing without the dialog or the control.
void printEditObjectControl(unsigned id)
{
    qozRect r;
    if (pTheEntEditDlg == nullptr || !pTheEntEditDlg->GetControlBounds(id, r)) return;
    qozPoint a{r.left, r.top}, b{r.right, r.bottom};
    SYS_MapPoint(a, pTheEntEditDlg->GetSysObj(), 0);
    SYS_MapPoint(b, pTheEntEditDlg->GetSysObj(), 0);
    std::printf("control %u %d %d %d %d\n", id, a.x, a.y, b.x, b.y);
}

// The Edit Object dialog's tab titled `title`, found where the tab control
// lays it out: "WHAT X Y" with its centre on the screen, then the tab
// chosen as a click on it chooses it and control `id` of its page printed.
// Nothing without the dialog, its tabs or that tab.
void chooseEditObjectTab(const std::string& title, const char* what, unsigned id)
{
    qozTabPgMgrControl* tabs = pTheEntEditDlg != nullptr ? pTheEntEditDlg->getTabPageMgr() : nullptr;
    ControlClass* record = tabs != nullptr ? SYS_ControlRecord(tabs->GetSysObj()) : nullptr;
    const host::Control* tabControl = record != nullptr ? record->control : nullptr;
    qozRect bounds;
    if (tabControl == nullptr || !pTheEntEditDlg->GetControlBounds(qozEntEditDlgC::kTabId, bounds)) return;
    const host::ControlSet& set = *record->dialog->controls;
    for (size_t i = 0; i < tabControl->items.size() && !title.empty(); ++i) {
        if (tabControl->items[i] != title) continue;
        const host::Rect tab = set.tabRect(*tabControl, int(i));
        qozPoint p{short((tab.left + tab.right) / 2), short((tab.top + tab.bottom) / 2)};
        SYS_MapPoint(p, pTheEntEditDlg->GetSysObj(), 0);
        std::printf("%s %d %d\n", what, p.x, p.y);
        SYS_SetCurTabItem(tabs->GetSysObj(), unsigned(i));
        qozEventTabSet changed(EVT_TAB_CHANGED, tabs);
        pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, qozEntEditDlgC::kTabId, changed);
        printEditObjectControl(id);
        return;
    }
}

// The document's drawing view of the entity id (the last one), or null.
AuxViewClass* viewWithId(long id)
{
    AuxViewClass* view = nullptr;
    for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next())
        if (AuxViewClass* v = AUXVIEW_Cast(el->Data()); v != nullptr && v->m_flags.deleted == 0 && v->m_flags.id == id)
            view = v;
    return view;
}

// The Window menu's index of its item `number`: "windowitem INDEX", -1
// without the item.
void printWindowItem(unsigned number)
{
    qozMenu* window = menuBar != nullptr ? menuBar->Menu()->FindMenu(MENU_IdWindow) : nullptr;
    const qozMenuItem* item = window != nullptr ? window->FindItem(MENU_CommandNumber(MENU_IdWindow, number)) : nullptr;
    std::printf("windowitem %d\n", item != nullptr ? window->IndexOf(item) : -1);
}

} // namespace

// Prints where the preferences dialog's controls lie on the screen, then
// ends the dialog.
// The duplicate dialog that is up: the centres of its fields and of OK.
void printDuplicateDialogLayout()
{
    qozDialog* dialog = DLGC_DialogOfHandle(SYS_TopModalDialog());
    if (dialog == nullptr) return;
    SYS_SetTickHook(nullptr);
    unsigned copies = qozPolarDupDlgC::kCopies, rings = qozPolarDupDlgC::kRings, turn = 0;
    if (dynamic_cast<qozLinearDupDlgC*>(dialog) != nullptr) {
        copies = qozLinearDupDlgC::kPerRow;
        rings = qozLinearDupDlgC::kRows;
    } else if (dynamic_cast<qozCylinDupDlgC*>(dialog) != nullptr) {
        copies = qozCylinDupDlgC::kCopies;
        rings = qozCylinDupDlgC::kRings;
        turn = qozCylinDupDlgC::kTurnAngle;
    }
    for (const auto& [id, name] : {std::pair<unsigned, const char*>{copies, "copies"},
                                   {rings, "rings"},
                                   {turn, "turn"},
                                   {static_cast<unsigned>(SYS_OID_OK), "ok"}}) {
        qozRect r;
        if (id == 0 || !dialog->GetControlBounds(id, r)) continue;
        qozPoint p{short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)};
        SYS_MapPoint(p, dialog->GetSysObj(), 0);
        std::printf("%s %d %d\n", name, p.x, p.y);
    }
    std::fflush(stdout);
    dialog->Terminate(0);
}

void printGdtDialogLayout()
{
    auto* dialog = dynamic_cast<qozGDTDlgC*>(DLGC_DialogOfHandle(SYS_TopModalDialog()));
    if (dialog == nullptr) return;
    SYS_SetTickHook(nullptr);
    dialog->Tabs()->SetCurTab(static_cast<unsigned>(qozGDTDlgC::kFeaturePageId));
    auto print = [](qozDialog& d, unsigned id, const char* name, bool centre) {
        qozRect r;
        if (!d.GetControlBounds(id, r)) return qozPoint{};
        qozPoint p = centre ? qozPoint{short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)} : qozPoint{r.left, r.top};
        SYS_MapPoint(p, d.GetSysObj(), 0);
        std::printf("%s %d %d\n", name, p.x, p.y);
        return p;
    };
    print(*dialog, qozGDTDlgC::kTabsId, "tabs", false);
    print(*dialog, 315, "tolerance", true);
    const qozPoint click = print(*dialog, 327, "datums", true);
    print(*dialog, qozGDTDlgC::kOkId, "ok", true);
    // The datum dialog opens where the button was clicked.
    qozDatumRefDlgC datums(dialog, dialog->Working().featureRows[0].datums, 0, 0xc000001u);
    datums.Move(click);
    print(datums, 107, "single", true);
    print(datums, 109, "letters", true);
    print(datums, 97, "datumok", true);
    std::fflush(stdout);
    dialog->Terminate(0);
}

void printExportDialogLayout()
{
    auto* dialog = dynamic_cast<qozImportExportDlgC*>(DLGC_DialogOfHandle(SYS_TopModalDialog()));
    if (dialog == nullptr) return;
    SYS_SetTickHook(nullptr);
    qozRect r;
    if (dialog->GetControlBounds(qozImportExportDlgC::kTabs, r)) {
        // The centre of the second tab's title ("Built-in" is the first).
        const unsigned tabsHandle = dialog->FindControl(qozImportExportDlgC::kTabs)->GetSysObj();
        const ControlClass* record = SYS_ControlRecord(tabsHandle);
        const host::Rect tab = record->dialog->controls->tabRect(*record->control, 1);
        qozPoint p{short((tab.left + tab.right) / 2), short((tab.top + tab.bottom) / 2)};
        SYS_MapPoint(p, dialog->GetSysObj(), 0);
        std::printf("softwaretab %d %d\n", p.x, p.y);
    }
    auto* list = dynamic_cast<qozListControl*>(dialog->FindControl(qozImportExportDlgC::kSoftwareList));
    if (list != nullptr && list->GetItemBounds(r, 0)) {
        qozPoint p{short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)};
        SYS_MapPoint(p, dialog->GetSysObj(), 0);
        std::printf("firstapp %d %d\n", p.x, p.y);
    }
    // Each row of the applications list by its text with its spaces taken
    // out, and its place in the list ("appClarisCAD 11 0").
    unsigned apps = 0;
    if (list != nullptr && list->GetItemCount(&apps))
        for (unsigned i = 0; i < apps; ++i) {
            char text[256] = {};
            if (!list->GetItem(i, text, sizeof text)) continue;
            std::string tag;
            for (const char* c = text; *c != 0; ++c)
                if (*c != ' ') tag += *c;
            std::printf("app%s %u 0\n", tag.c_str(), i);
        }
    // The formats list's rows, each by its text with its spaces taken out
    // ("*.IGS,*.IGES"), and the OK button.
    auto* formats = dynamic_cast<qozListControl*>(dialog->FindControl(qozImportExportDlgC::kFormatsList));
    unsigned count = 0;
    if (formats != nullptr && formats->GetItemCount(&count))
        for (unsigned i = 0; i < count; ++i) {
            char text[256] = {};
            if (!formats->GetItemBounds(r, i) || !formats->GetItem(i, text, sizeof text)) continue;
            std::string tag;
            for (const char* c = text; *c != 0; ++c)
                if (*c != ' ') tag += *c;
            qozPoint p{short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)};
            SYS_MapPoint(p, dialog->GetSysObj(), 0);
            std::printf("format%s %d %d\n", tag.c_str(), p.x, p.y);
        }
    if (dialog->GetControlBounds(SYS_OID_OK, r)) {
        qozPoint p{short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)};
        SYS_MapPoint(p, dialog->GetSysObj(), 0);
        std::printf("ok %d %d\n", p.x, p.y);
    }
    // The box of "Selected objects only", a little inside its left edge.
    if (dialog->GetControlBounds(qozImportExportDlgC::kOptionFlag, r)) {
        qozPoint p{short(r.left + 7), short((r.top + r.bottom) / 2)};
        SYS_MapPoint(p, dialog->GetSysObj(), 0);
        std::printf("selectedonly %d %d\n", p.x, p.y);
    }
    // The PDF filter's Options button, when that filter is chosen.
    if (qozControl* options = dialog->FindControl(qozPDFFilterC::kOptionsButton);
        options != nullptr && options->GetBounds(r, 0))
        std::printf("pdfoptions %d %d\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    std::fflush(stdout);
    dialog->Terminate(0);
}

// The PDF options dialog's controls, its layer rows' check boxes and its
// page rows, in screen pixels; then it is cancelled.
void printPdfOptionsLayout()
{
    auto* dialog = dynamic_cast<qozPDFOptionsDlgC*>(DLGC_DialogOfHandle(SYS_TopModalDialog()));
    if (dialog == nullptr) return;
    SYS_SetTickHook(nullptr);
    auto screen = [dialog](short h, short v) {
        qozPoint p{h, v};
        SYS_MapPoint(p, dialog->GetSysObj(), 0);
        return p;
    };
    for (unsigned id : {unsigned(qozPDFOptionsDlgC::kPagesList), unsigned(qozPDFOptionsDlgC::kAddPage),
                        unsigned(qozPDFOptionsDlgC::kStandard), unsigned(qozPDFOptionsDlgC::kSizes),
                        unsigned(qozPDFOptionsDlgC::kAutofit), unsigned(qozPDFOptionsDlgC::kLayerTree),
                        unsigned(SYS_OID_OK)}) {
        qozRect r;
        if (dialog->FindControl(id) != nullptr && dialog->FindControl(id)->GetBounds(r, 0))
            std::printf("control %u %d %d %d %d\n", id, r.left, r.top, r.right, r.bottom);
    }
    auto* tree = dynamic_cast<qozTreeControl*>(dialog->FindControl(qozPDFOptionsDlgC::kLayerTree));
    for (uint16_t id = 1; tree != nullptr && layerlist != nullptr && id < 64; ++id) {
        qozTreeItem* row = layerlist->LayerExists(id) ? dialog->LayerRow(id) : nullptr;
        qozRect r;
        if (row == nullptr || !tree->GetItemBounds(row, r)) continue;
        const qozTreeControl::Zones zones = tree->CalcItemZoneRects(*row, r);
        const qozPoint p = screen(short((zones.lmargin.left + zones.lmargin.right) / 2), short((r.top + r.bottom) / 2));
        std::printf("layer%s %d %d\n", layerlist->GetName(id), p.x, p.y);
    }
    auto* pages = dynamic_cast<qozListControl*>(dialog->FindControl(qozPDFOptionsDlgC::kPagesList));
    unsigned count = 0;
    if (pages != nullptr && pages->GetItemCount(&count))
        for (unsigned i = 0; i < count; ++i) {
            qozRect r;
            if (!pages->GetItemBounds(r, i)) continue;
            const qozPoint p = screen(short((r.left + r.right) / 2), short((r.top + r.bottom) / 2));
            std::printf("page%u %d %d\n", i, p.x, p.y);
        }
    std::fflush(stdout);
    dialog->Terminate(0);
}

void printPrefsLayout()
{
    auto* dialog = dynamic_cast<qozPrefsDlgC*>(DLGC_DialogOfHandle(SYS_TopModalDialog()));
    if (dialog == nullptr || dialog->Categories() == nullptr) return;
    SYS_SetTickHook(nullptr);
    auto centre = [dialog](qozRect r) {
        qozPoint p{short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)};
        SYS_MapPoint(p, dialog->GetSysObj(), 0);
        return p;
    };
    unsigned row = 0;
    qozRect r;
    dialog->Categories()->GetItem("Units", &row);
    if (dialog->Categories()->GetItemBounds(r, row)) {
        const qozPoint p = centre(r);
        std::printf("category %d %d\n", p.x, p.y);
    }
    if (dialog->GetControlBounds(qozUnitPrefsPage::kUnitId, r)) {
        qozPoint p = centre(r);
        std::printf("units %d %d\n", p.x, p.y);
        // The open list's rows stand below the drop-down; millimetres are
        // its fourth item.
        qozPoint item{short((r.left + r.right) / 2), short(r.bottom + 2 + 4 + 3 * 20 + 10)};
        SYS_MapPoint(item, dialog->GetSysObj(), 0);
        std::printf("millimetres %d %d\n", item.x, item.y);
    }
    row = 0;
    dialog->Categories()->GetItem("Skins", &row);
    if (dialog->Categories()->GetItemBounds(r, row)) {
        const qozPoint p = centre(r);
        std::printf("skins %d %d\n", p.x, p.y);
    }
    if (dialog->GetControlBounds(qozSkinPrefsPage::kSkinId, r)) {
        qozPoint p = centre(r);
        std::printf("skin %d %d\n", p.x, p.y);
        // "None" first, then the installed skins: the shipped "Slate" second.
        qozPoint item{short((r.left + r.right) / 2), short(r.bottom + 2 + 4 + 1 * 20 + 10)};
        SYS_MapPoint(item, dialog->GetSysObj(), 0);
        std::printf("slate %d %d\n", item.x, item.y);
    }
    row = 0;
    dialog->Categories()->GetItem("Grid", &row);
    if (dialog->Categories()->GetItemBounds(r, row)) {
        const qozPoint p = centre(r);
        std::printf("grid %d %d\n", p.x, p.y);
    }
    // A click on the label before a field selects the field's whole text.
    const std::pair<unsigned, const char*> gridControls[] = {
        {qozGridPrefsPage::kGridDXId - 1, "gridspacing"},
        {qozGridPrefsPage::kSnapXId - 1, "snapdivisions"},
        {qozGridPrefsPage::kOnAtStartId, "showgrid"}};
    for (const auto& [id, name] : gridControls)
        if (dialog->GetControlBounds(id, r)) {
            const qozPoint p = centre(r);
            std::printf("%s %d %d\n", name, p.x, p.y);
        }
    if (dialog->GetControlBounds(qozPrefsDlgC::kOkId, r)) {
        const qozPoint p = centre(r);
        std::printf("ok %d %d\n", p.x, p.y);
    }
    std::fflush(stdout);
    dialog->Terminate(0);
}

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    const std::string job = argv[1];
    if (job == "image-size" && argc > 2) {
        // The image library's own reading of a file, without the program.
        PictRenderImage image;
        if (!PICT_ReadImageFile(argv[2], image)) return 1;
        std::printf("size %d %d\n", int(image.width), int(image.height));
        return 0;
    }
    std::vector<const char*> args = {argv[0]};
    // The jobs that open the document named after the job.
    static const std::set<std::string> kDocumentJobs = {
        "count",  "centres",       "dump",          "dump-regen", "planes", "explorer-zones",    "feature-rows",
        "layers", "entity-layers", "pages",      "clip-item",         "pixel",      "view-pixel", "view-sheet-point",
        "bom-dialog-layout",       "equation-layout",
        "dimension-layout", "pdf-options-layout", "pdf-options-kept", "edit-object-blend-layout", "blend-records",
        "blend-page-shot", "material-editor-shot", "material-editor-layout", "sketch-settings-layout", "render-dialogs-layout", "render-image-size", "material-colours", "edit-object-block-layout", "edit-object-plane-display-layout",
        "edit-object-light-material-layout", "rendered-views-shot", "render-library-layout", "render-library-menu-layout", "render-file-layout", "advanced-settings-layout"};
    if (kDocumentJobs.count(job) != 0 && argc > 2)
        args.push_back(argv[2]);
    // The pictures of an opened drawing, their corners in window pixels.
    if (job == "corners" && argc > 2) args.push_back(argv[2]);
    const bool playWindows = job == "play-windows" || job == "play-windows-away";
    if ((job == "play" || job == "play-solids" || playWindows) && argc > 2) {
        args.push_back("--journal");
        args.push_back(argv[2]);
    }
    if (playWindows && argc > 3) args.push_back(argv[3]);
    if (job == "record" && argc > 3) args.push_back(argv[3]);
    if ((job == "play-shading" || job == "play-view-colours" || job == "play-edit-object-shot" ||
         job == "play-screen-shot") && argc > 3) {
        args.push_back("--journal");
        args.push_back(argv[2]);
        args.push_back(argv[3]);
    }
    const AppCommandLine commandLine = APP_ParseCommandLine(static_cast<int>(args.size()), args.data());
    const AppStartResult start = APP_StartUp(commandLine, false);
    if (!start.running) return start.exitCode;

    // The documents the journals start from, written with the native writer.
    const std::pair<const char*, void (*)()> writers[] = {
        {"write", addDrawing}, {"write-two-lines", addTwoLines}, {"write-arcs-and-spline", addArcsAndSpline}, {"write-two-dimensions", addTwoDimensions}, {"write-texts", addTexts}, {"write-dimensions", addDimensions}, {"write-linked-dimension", addLinkedDimension}, {"write-corners", addCorners}, {"write-path", addPath}, {"write-plane-stations", addPlaneStations}, {"write-trims", addTrims}, {"write-joins", addJoins},
        {"write-dimension-tools", addDimensionToolsDrawing}, {"write-dimension-tools-dimensioned", addDimensionToolsDrawingDimensioned},
        {"write-surface-curves", addSurfaceCurves}, {"write-feature-profiles", addFeatureProfiles}, {"write-loft-blocks", addLoftBlocks}, {"write-lip-block", addLipBlock}, {"write-rail-curves", addRailCurves}, {"write-surface-branches", addSurfaceBranches},
        {"write-surface-sweep-target", addSurfaceSweepTarget},
        {"write-views", addViews}, {"write-drilled-view", [] { addDrilledViewAt(3, false); }},
        {"write-drilled-view-left", [] { addDrilledViewAt(-7, true); }}, {"write-variables", addVariables}, {"write-planes", addClipPlane},
        {"write-ruled", addRuledSurface}, {"write-solids", addSolids}, {"write-fillet-part", addFilletPart}, {"write-drilled-fillet-part", addDrilledFilletPart}, {"write-two-edge-fillet", addTwoEdgeFillet}, {"write-boss-part", addBossPart}, {"write-bracket-part", addBracketPart}, {"write-shaded-bracket-view", addShadedBracketView}, {"write-photo-rendered-view", addPhotoRenderedView},
        {"write-two-solids", addTwoSolids}, {"write-named-parts", addNamedParts}, {"write-assembly", addAssembly}, {"write-assembly-parts", addAssemblyParts}, {"write-sketch-box", addSketchBox}, {"write-hatches", addHatchBoundaries},
        {"write-hatched-circle", addHatchedCircle},
        {"write-constraint-box", addConstraintBox}, {"write-constraint-sketch", addConstraintSketch},
        {"write-rectangle-sketch", addRectangleSketch},
        {"write-change-type", addChangeTypeSources}, {"write-change-type-box", addChangeTypeBoxFirst},
        {"write-box", addBox}, {"write-grey-box", addGreyBox},
        {"write-decal-block", addDecalBlock},
        {"write-lights", addLights}, {"write-light-symbols", addLightSymbols},
        {"write-material-block", [] { addDressedBlock(true, false, false); }},
        {"write-tinted-material-block", addTintedMaterialBlock},
        {"write-two-face-material-block", [] { addDressedBlock(false, true, false); }},
        {"write-container-decal-block", [] { addDressedBlock(false, false, true); }},
        {"write-dressed-block", [] { addDressedBlock(true, true, true); }},
        {"write-face-material-block", addFaceMaterialBlock},
        {"write-render-settings-solids", addRenderSettingsSolids},
        {"write-block-and-sheet", addBlockAndSheet},
        {"write-split-cutters", addSplitCutters},
        {"write-light-and-glass-block", addLightAndGlassBlock}, {"write-blend-curves", addBlendCurves},
        {"write-split-sheet", addSplitSheet},
        {"write-belted-block", addBeltedBlock},
        {"write-block-and-curve-above", addBlockAndCurveAbove}, {"write-sun-study-block", addSunStudyBlock},
        {"write-surface-edit", addSurfaceEdit}, {"write-surface-sheets", addSurfaceSheets},
        {"write-surface-cut", addSurfaceCut}, {"write-surface-cover", addSurfaceCover},
        {"write-box-faces", addBoxFaces},
        {"write-overlapping-boxes", addOverlappingBoxes}, {"write-hidden-line-solids", addHiddenLineSolids},
        {"write-three-boxes", addThreeBoxes},
        {"write-empty", [] {}}, {"write-profile", addProfileSquare},
        {"write-mesh-profiles", addMeshProfiles},
        {"write-symbol", addSymbolDefinition}, {"write-exchange-drawing", addExchangeDrawing},
        {"write-tessoran-drawing", addTessoranDrawing},
        {"write-illustrator-drawing", addIllustratorDrawing}, {"write-pdf-pages-drawing", addPdfPagesDrawing}, {"write-symbols", addSymbolDefinitions}, {"write-hot-button", addHotButton}};
    for (const auto& [name, fill] : writers)
        if (job == name && argc > 2) {
            fill();
            const bool written = FILE_WriteDocumentSafely(argv[2], 1, false);
            std::printf("%s\n", written ? "written" : "not written");
            return finish(written ? 0 : 1);
        }
    if (job == "explorer-zones") {
        // The design explorer on its layer page: per row the screen points
        // of its work marker and visibility switch. Closing it keeps its
        // place for the next run.
        DLG_DesExplorer(1, qozDesignExplorerDlgC::kLayerPageId);
        qozTreeControl* tree = _pDELayerMgrPg != nullptr ? _pDELayerMgrPg->GetTreeLayers() : nullptr;
        for (long i = 0; tree != nullptr && i < tree->TreeCtrlData().Count(); ++i) {
            qozTreeItem* item = tree->TreeCtrlData().Data(i);
            qozRect r;
            if (!tree->GetItemBounds(item, r)) continue;
            const qozRect margin = tree->CalcItemZoneRects(*item, r).lmargin;
            qozPoint work{short(margin.left + 11), short((margin.top + margin.bottom) / 2)};
            qozPoint shown{short(margin.left + 33), work.y};
            SYS_MapPoint(work, _pTheDesExplDlg->GetSysObj(), 0);
            SYS_MapPoint(shown, _pTheDesExplDlg->GetSysObj(), 0);
            std::printf("row %s %d %d %d %d\n", item->GetLabel(), work.x, work.y, shown.x, shown.y);
        }
        // Where the explorer's item stands in the Window menu of this edition.
        printWindowItem(16);
        DLG_DesExplorer(-1, 0);
        DLG_DesExplorer(0, 0);
        return finish(0);
    }
    if (job == "rendered-views-shot" && argc > 3) {
        // Every photo-rendered drawing view regenerated with its render, as
        // a regeneration in its render mode makes its picture, then the
        // window redrawn and the screen written to the PNG file.
        std::vector<AuxViewClass*> views;
        for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr;
             el = el->Next()) {
            AuxViewClass* v = AUXVIEW_Cast(el->Data());
            if (v != nullptr && v->m_flags.deleted == 0 && v->shadeMode >= 17 && v->shadeMode <= 19)
                views.push_back(v);
        }
        for (AuxViewClass* v : views) {
            v->renderMode = v->shadeMode;
            v->Regen(1);
        }
        MENU_DoMenuAction(MENU_IdView, 25);  // Fit: every view whole in the window
        host::Screen& screen = platform::screen();
        screen.present();
        std::printf("views %zu shot %s\n", views.size(), screen.writePng(argv[3]) ? "written" : "failed");
        return finish(0);
    }
    if (job == "feature-rows") {
        // The explorer on its Feature Tree tab for everything selected, as
        // the journal has it. Closing it keeps its place and tab.
        MENU_DoMenuAction(MENU_IdEdit, 11);
        DLG_DesExplorer(1, qozDesignExplorerDlgC::kObjectsPageId);
        qozTreeControl* tree = _pDEObjectsPg != nullptr ? _pDEObjectsPg->GetTree() : nullptr;
        walkTreeRows(tree, [tree](qozTreeItem* item) {
            auto* row = dynamic_cast<qozDEObjsTreeItem*>(item);
            if (row == nullptr) return false;
            const bool open = row->IsOpen();
            qozRect r;
            if (!tree->GetItemBounds(row, r)) return open;
            const qozRect label = tree->CalcItemZoneRects(*row, r).label;
            qozPoint middle{short((label.left + label.right) / 2), short((label.top + label.bottom) / 2)};
            SYS_MapPoint(middle, _pTheDesExplDlg->GetSysObj(), 0);
            auto* parent = dynamic_cast<qozDEObjsTreeItem*>(row->GetParentItem());
            const std::vector<DEMenuItem> menu =
                DEFEAT_BuildMenu(row->Object(), parent != nullptr ? parent->Object() : nullptr);
            long suppress = 0, remove = 0;
            for (size_t k = 0; k < menu.size(); ++k) {
                if (menu[k].command == 3) suppress = long(k) + 1;
                if (menu[k].command == 6) remove = long(k) + 1;
            }
            std::printf("row %s %d %d suppress %ld remove %ld\n", row->GetLabel(), middle.x, middle.y, suppress,
                        remove);
            return open;
        });
        printWindowItem(16);
        DLG_DesExplorer(-1, 0);
        DLG_DesExplorer(0, 0);
        return finish(0);
    }
    // A w x h image file of varied pixels (its kind from its extension).
    if (job == "write-png" && argc > 4) {
        const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
        if (w <= 0 || h <= 0 || w > PICT_MaxSide || h > PICT_MaxSide) return finish(2);
        std::vector<uint8_t> rgba(size_t(w) * h * 4);
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = i % 4 == 3 ? 255 : uint8_t(i * 13 % 251);
        PictClass image;
        return finish(image.SetPixels(w, h, rgba.data()) && image.SaveToFile(argv[2]) == 1 ? 0 : 1);
    }
    // "pictures N", then the first picture's width, height, the view's
    // scale, the origin's window position and the four corners' (unrounded
    // window coordinates of the saved view).
    if (job == "corners") {
        PrepForJournal();
        if (curview == nullptr || thelist == nullptr) return finish(1);
        std::vector<PictClass*> found;
        for (EntListElement* el = thelist->GetFirst(); el != nullptr; el = el->Next())
            if (el->Data()->m_flags.type == ENT_PICTURE && el->Data()->m_flags.deleted == 0)
                found.push_back(static_cast<PictClass*>(el->Data()));
        std::printf("pictures %zu", found.size());
        if (!found.empty()) {
            double x = 0, y = 0;
            curview->ModToWin(0.0, 0.0, 0.0, &x, &y);
            std::printf(" %d %d %.12g %.12g %.12g", found[0]->width, found[0]->height, curview->GetScale(), x, y);
            for (long i = 0; i < 4; ++i) {
                curview->ModToWin(found[0]->GetPts(i), &x, &y);
                std::printf(" %.12g %.12g", x, y);
            }
        }
        std::printf("\n");
        return finish(0);
    }
    if (job == "pixel" && argc > 5) {
        // The opened drawing shows the view it was saved with, whose scale
        // need not be the untitled document's that "layout" maps.
        PrepForJournal();
        qozWindowClass* drawing = nullptr;
        if (curview == nullptr || WINDOW_CurDrawWinClass(&drawing) == 0 || drawing == nullptr) return finish(1);
        const host::Rect r = windowptr[drawing->WindowId]->contentRect();
        short x = 0, y = 0;
        curview->ModToWin(Pt3D(std::atof(argv[3]), std::atof(argv[4]), std::atof(argv[5])), &x, &y);
        std::printf("pixel %d %d\n", r.left + x, r.top + y);
        return finish(0);
    }
    if (job == "view-pixel" && argc > 6) {
        // A view's content is drawn through the view's own mapping, its
        // window limits set from where the sheet shows its frame.
        PrepForJournal();
        qozWindowClass* drawing = nullptr;
        if (curview == nullptr || WINDOW_CurDrawWinClass(&drawing) == 0 || drawing == nullptr) return finish(1);
        const long id = std::atol(argv[3]);
        AuxViewClass* view = viewWithId(id);
        if (view == nullptr || view->view == nullptr) return finish(1);
        AUXVIEW_UpdateWindowFrame(view);
        const host::Rect r = windowptr[drawing->WindowId]->contentRect();
        short x = 0, y = 0;
        view->view->ModToWin(Pt3D(std::atof(argv[4]), std::atof(argv[5]), std::atof(argv[6])), &x, &y);
        std::printf("pixel %d %d\n", r.left + x, r.top + y);
        return finish(0);
    }
    if (job == "view-sheet-point" && argc > 6) {
        // Where a point of a view's content (the view's entity id, then the
        // point in inches) lies on the sheet, through the view's projection
        // and its frame: "point X Y", in the sheet's inches.
        PrepForJournal();
        const long id = std::atol(argv[3]);
        AuxViewClass* view = viewWithId(id);
        if (view == nullptr || view->view == nullptr) return finish(1);
        const Pt3D p = AUXVIEW_ContentToSheet(view, Pt3D(std::atof(argv[4]), std::atof(argv[5]), std::atof(argv[6])));
        std::printf("point %.12g %.12g\n", p.x, p.y);
        return finish(0);
    }
    if (job == "dimension-layout") {
        for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next()) {
            const DimenClass* d = el->Data()->m_flags.deleted == 0 ? DIMEN_Cast(el->Data()) : nullptr;
            if (d == nullptr) continue;
            const TextClass* value = d->GetTextPtr(DIMEN_ItemValue);
            const Pt3D at = value != nullptr ? value->GetPts(0) : Pt3D();
            std::printf("dimension %.12g %.12g %.12g %.12g\n", d->TextOffset(1), d->TolUpper(), at.x, at.y);
        }
        return finish(0);
    }
    if (job == "entity-layers") {
        // Each live entity's type, sub-kind and layer name, in list order.
        for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next()) {
            const EntData* e = el->Data();
            if (e->m_flags.deleted != 0) continue;
            const char* layer = layerlist != nullptr ? layerlist->GetName(e->m_flags.layerId) : nullptr;
            std::printf("%d %d %s\n", static_cast<int>(e->m_flags.type), e->m_flags.subType, layer != nullptr ? layer : "-");
        }
        return finish(0);
    }
    if (job == "pages") {
        // The printer pages of the drawing's size, as printing lays them out.
        DRAWSIZE_UpdatePageInfo();
        int rows = 0, cols = 0;
        const short done = DRAWSIZE_CalcRowCols(rows, cols, nullptr, nullptr, 0, 0, -1, 0);
        const DrawSizeProps* size = globals != nullptr ? globals->drawSizeProps : nullptr;
        std::printf("pages %d %d %d size %ld %g %g\n", done, rows, cols, size != nullptr ? size->SetupMode : -1L,
                    size != nullptr ? size->GetWidth(1) : 0.0, size != nullptr ? size->GetHeight(1) : 0.0);
        return finish(0);
    }
    if (job == "layers") {
        for (uint16_t id = 1; layerlist != nullptr && id < 64; ++id)
            if (layerlist->LayerExists(id))
                std::printf("layer %s visible=%d work=%d\n", layerlist->GetName(id),
                            layerlist->GetLayerBit(id, LAYER_Visible), layerlist->GetWork() == id ? 1 : 0);
        return finish(0);
    }
    if (job == "clip-item") {
        for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next()) {
            if (SURF_CastPlane(el->Data()) == nullptr) continue;
            qozPopupMenu menu(SMARTPOP_ObjectMenu);
            const ObjectMenuItems offered = SMARTPOP_BuildObjectMenu(el->Data(), nullptr, menu);
            std::printf("clip-item %u\n", offered.clipPlane);
            break;
        }
        return finish(0);
    }
    if (job == "centres") {
        // Each shown solid with a body: "centre ID SUBTYPE X Y Z" of its
        // body's centre of mass.
        for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next()) {
            SolidClass* s = SOLID_Cast(el->Data());
            if (s == nullptr || s->m_flags.deleted != 0 || !s->CheckFlags() || GEI_GetEntity(s) == nullptr) continue;
            const Pt3D g = s->GetCG();
            std::printf("centre %d %d %.12g %.12g %.12g\n", static_cast<int>(s->m_flags.id), s->SubType(), g.x, g.y,
                        g.z);
        }
        return finish(0);
    }
    if (job == "count") {
        int lines = 0, circles = 0, groups = 0, members = 0;
        for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (e->m_flags.deleted != 0) continue;
            lines += e->m_flags.type == ENT_LINE;
            circles += e->m_flags.type == ENT_CIRCLE;
            groups += e->m_flags.type == ENT_GROUP;
            members += GROUP_OwnerOf(e) != nullptr;
        }
        std::printf("lines=%d circles=%d groups=%d members=%d\n", lines, circles, groups, members);
        return finish(0);
    }
    if (job == "tools-place") {
        if (tools_popup != nullptr && windowptr[tools_popup->WinId] != nullptr) {
            const host::Window* w = windowptr[tools_popup->WinId];
            const host::Rect r = w->contentRect(), title = w->titleBarRect();
            std::printf("tools %d %d\n", r.left, r.top);
            std::printf("title %d %d\n", (title.left + title.right) / 2, (title.top + title.bottom) / 2);
            qozWindowClass* rec = nullptr;
            if (WINDOW_IdToClass(tools_popup->WinId, &rec) != 0 && rec != nullptr)
                std::printf("collapse %d %d %d %d\n", rec->CollapseTop, rec->CollapseRight, rec->CollapseBottom,
                            rec->CollapseLeft);
        }
        return finish(0);
    }
    if (job == "layout") {
        PrepForJournal();
        if (tools_popup != nullptr && windowptr[tools_popup->WinId] != nullptr) {
            const host::Rect r = windowptr[tools_popup->WinId]->contentRect();
            for (short item = 1; item <= 3; ++item) {
                short x = 0, y = 0;
                tools_popup->GetItemPos(item, x, y);
                std::printf("item %d %d %d\n", item, r.left + x + tools_popup->bw / 2, r.top + y + tools_popup->bh / 2);
            }
        }
        // The transform palette under item 12, the corner palette under
        // item 9 and the trim palette under item 10: their items by
        // internal name.
        if (xform_popup != nullptr)
            for (size_t i = 0; i < xform_popup->ItemStrInternal.size(); ++i)
                std::printf("subitem %d %zu %s\n", TOOLS_Transforms, i, xform_popup->ItemStrInternal[i].c_str());
        if (corner_popup != nullptr)
            for (size_t i = 0; i < corner_popup->ItemStrInternal.size(); ++i)
                std::printf("subitem %d %zu %s\n", TOOLS_Fillet, i, corner_popup->ItemStrInternal[i].c_str());
        // The mesh palette (110), hidden until Window item 2 shows it: its
        // items by internal name, and their centres where it shows.
        if (PopUpClass* meshes = MESH_ToolState().mesh_popup) {
            for (size_t i = 0; i < meshes->ItemStrInternal.size(); ++i)
                std::printf("palette 110 %zu %s\n", i, meshes->ItemStrInternal[i].c_str());
            if (windowptr[meshes->WinId] != nullptr) {
                const host::Rect r = windowptr[meshes->WinId]->contentRect();
                for (short item = 0; item < meshes->GetNumItems(); ++item) {
                    short x = 0, y = 0;
                    meshes->GetItemPos(item, x, y);
                    std::printf("meshitem %d %d %d\n", item, r.left + x + meshes->bw / 2, r.top + y + meshes->bh / 2);
                }
            }
        }
        // The solids palette's items, and the items of each sub-palette
        // where it opens under its item while the item is held.
        if (solids_popup != nullptr && windowptr[solids_popup->WinId] != nullptr) {
            const host::Rect r = windowptr[solids_popup->WinId]->contentRect();
            const PopUpClass* subs[] = {primitives_popup, profiles_popup, features_popup, utils_popup, local_popup};
            for (short item = 0; item < solids_popup->GetNumItems(); ++item) {
                short x = 0, y = 0;
                solids_popup->GetItemPos(item, x, y);
                std::printf("solids %d %d %d\n", item, r.left + x + solids_popup->bw / 2, r.top + y + solids_popup->bh / 2);
                const PopUpClass* sub = item < 5 ? subs[item] : nullptr;
                if (sub == nullptr) continue;
                const int left = r.left + item * solids_popup->bw, top = r.top + solids_popup->bh;
                for (short j = 0; j < sub->GetNumItems(); ++j) {
                    short sx = 0, sy = 0;
                    sub->GetItemPos(j, sx, sy);
                    std::printf("solsub %d %d %d %d %s\n", item, j, left + sx + sub->bw / 2, top + sy + sub->bh / 2,
                                sub->GetItemStrInternal(j));
                }
            }
        }
        // The assembly palette's items.
        if (ASpopup != nullptr && windowptr[ASpopup->WinId] != nullptr) {
            const host::Rect r = windowptr[ASpopup->WinId]->contentRect();
            for (short item = 0; item < ASpopup->GetNumItems(); ++item) {
                short x = 0, y = 0;
                ASpopup->GetItemPos(item, x, y);
                std::printf("assembly %d %d %d %s\n", item, r.left + x + ASpopup->bw / 2, r.top + y + ASpopup->bh / 2,
                            ASpopup->GetItemStrInternal(item));
            }
        }
        // The drawing view palette (150), hidden until Window item 8 shows
        // it: its items by internal name, and their centres where it shows.
        PopUpClass* drawingViews = nullptr;
        if (POPUP_GetPopup(150, &drawingViews) != 0 && drawingViews != nullptr) {
            for (size_t i = 0; i < drawingViews->ItemStrInternal.size(); ++i)
                std::printf("palette 150 %zu %s\n", i, drawingViews->ItemStrInternal[i].c_str());
            if (windowptr[drawingViews->WinId] != nullptr) {
                const host::Rect r = windowptr[drawingViews->WinId]->contentRect();
                for (short item = 0; item < drawingViews->GetNumItems(); ++item) {
                    short x = 0, y = 0;
                    drawingViews->GetItemPos(item, x, y);
                    std::printf("viewitem %d %d %d\n", item, r.left + x + drawingViews->bw / 2,
                                r.top + y + drawingViews->bh / 2);
                }
            }
        }
        // The light palette's items where the palette shows.
        PopUpClass* lightPalette = nullptr;
        if (POPUP_GetPopup(112, &lightPalette) != 0 && lightPalette != nullptr &&
            windowptr[lightPalette->WinId] != nullptr) {
            const host::Rect r = windowptr[lightPalette->WinId]->contentRect();
            for (short item = 0; item < lightPalette->GetNumItems(); ++item) {
                short x = 0, y = 0;
                lightPalette->GetItemPos(item, x, y);
                std::printf("lightitem %d %d %d\n", item, r.left + x + lightPalette->bw / 2,
                            r.top + y + lightPalette->bh / 2);
            }
        }
        // The surface palette's items, and the items of each sub-palette
        // where it opens under its item while the item is held.
        if (surface_popup != nullptr && windowptr[surface_popup->WinId] != nullptr) {
            const host::Rect r = windowptr[surface_popup->WinId]->contentRect();
            const PopUpClass* subs[] = {surfPrim_popup, surfCreate_popup, surfFeature_popup, surfu_popup, surfLocal_popup};
            for (short item = 0; item < surface_popup->GetNumItems(); ++item) {
                short x = 0, y = 0;
                surface_popup->GetItemPos(item, x, y);
                std::printf("surfaces %d %d %d %s\n", item, r.left + x + surface_popup->bw / 2,
                            r.top + y + surface_popup->bh / 2, surface_popup->GetItemStrInternal(item));
                const PopUpClass* sub = item < 5 ? subs[item] : nullptr;
                if (sub == nullptr) continue;
                const int left = r.left + item * surface_popup->bw, top = r.top + surface_popup->bh;
                for (short j = 0; j < sub->GetNumItems(); ++j) {
                    short sx = 0, sy = 0;
                    sub->GetItemPos(j, sx, sy);
                    std::printf("surfsub %d %d %d %d %s\n", item, j, left + sx + sub->bw / 2, top + sy + sub->bh / 2,
                                sub->GetItemStrInternal(j));
                }
            }
        }
        // The trim palette under item 10.
        if (trim_popup != nullptr)
            for (size_t i = 0; i < trim_popup->ItemStrInternal.size(); ++i)
                std::printf("subitem %d %zu %s\n", TOOLS_Trim, i, trim_popup->ItemStrInternal[i].c_str());
        qozWindowClass* drawing = nullptr;
        if (WINDOW_CurDrawWinClass(&drawing) != 0 && drawing != nullptr) {
            const host::Rect r = windowptr[drawing->WindowId]->contentRect();
            std::printf("drawing %d %d %d %d\n", r.left, r.top, r.right, r.bottom);
        }
        if (curview != nullptr) {
            Pt3D a, b;
            curview->WinToMod(short(0), short(0), &a.x, &a.y, &a.z);
            curview->WinToMod(short(100), short(100), &b.x, &b.y, &b.z);
            std::printf("map %.17g %.17g %.17g %.17g\n", a.x, a.y, b.x, b.y);
        }
        return finish(0);
    }
    if (job == "constraint-layout") {
        // The constraint palette's items once Window item 20 has shown it.
        PrepForJournal();
        qozMenu* window = menuBar != nullptr ? menuBar->Menu()->FindMenu(MENU_IdWindow) : nullptr;
        const qozMenuItem* entry =
            window != nullptr ? window->FindItem(MENU_CommandNumber(MENU_IdWindow, kConstraintPaletteSlot)) : nullptr;
        std::printf("windowitem %d\n", entry != nullptr ? window->IndexOf(entry) : -1);
        ToggleWindowOnOff(kConstraintPaletteSlot);
        const auto printItems = [](const char* tag) {
            if (DCMpopup == nullptr || windowptr[DCMpopup->WinId] == nullptr) return;
            const host::Rect r = windowptr[DCMpopup->WinId]->contentRect();
            for (short item = 0; item < DCMpopup->GetNumItems(); ++item) {
                short x = 0, y = 0;
                DCMpopup->GetItemPos(item, x, y);
                std::printf("%s %d %d %d %s\n", tag, item, r.left + x + DCMpopup->bw / 2, r.top + y + DCMpopup->bh / 2,
                            DCMpopup->GetItemStrInternal(item));
            }
        };
        printItems("constraints");
        // Sketch mode fills the palette, which is made again in its place.
        FullDCMMenu();
        printItems("sketchconstraints");
        return finish(0);
    }
    if (job == "equation-layout") {
        // The equation dialog as Window item 21 shows it over the opened
        // drawing: the centre of every cell of its first rows.
        PrepForJournal();
        constexpr unsigned short kEquationsSlot = 21;
        qozMenu* window = menuBar != nullptr ? menuBar->Menu()->FindMenu(MENU_IdWindow) : nullptr;
        const qozMenuItem* entry =
            window != nullptr ? window->FindItem(MENU_CommandNumber(MENU_IdWindow, kEquationsSlot)) : nullptr;
        std::printf("windowitem %d\n", entry != nullptr ? window->IndexOf(entry) : -1);
        DLG_Equation(-2);
        qozGridControl* grid = _pEquationDlg != nullptr ? _pEquationDlg->grid : nullptr;
        qozRect c;
        if (grid == nullptr || !grid->GetClientBounds(c)) return finish(1);
        std::printf("rows %d\n", grid->RowCount());
        const short centres[3] = {short((grid->col0Left + grid->col0Right) / 2), short((grid->col1Left + grid->col1Right) / 2),
                                  short((grid->col2Left + c.right) / 2)};
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col) {
                qozPoint p{short(centres[col] - grid->GetHScroll()), short(c.top + 20 * row + 10 - grid->GetVScroll())};
                SYS_MapPoint(p, _pEquationDlg->GetSysObj(), 0);
                std::printf("cell %d %d %d %d\n", row, col, p.x, p.y);
            }
        return finish(0);
    }
    if (job == "standards-layout") {
        // The standards dialog as the Dimension menu's Standards item opens it.
        PrepForJournal();
        SYS_SetTickHook(printStandardsDialogLayout);
        DIMEN_PopUp(136, 1);
        return finish(0);
    }
    if (job == "standards-menu") {
        // The Standards submenu as start-up leaves it: each entry's position,
        // check mark and label.
        qozMenu* standards = menuBar != nullptr ? menuBar->Menu()->FindMenu(184) : nullptr;
        if (standards == nullptr) return finish(1);
        for (int position = 1; position <= standards->EntryCount(); ++position)
            if (const qozMenuItem* item = standards->ItemAt(position))
                std::printf("standard %d %d %s\n", position, item->IsChecked() != 0 ? 1 : 0,
                            item->Label() != nullptr ? item->Label() : "");
        return finish(0);
    }
    if (job == "symbol-layout") {
        PrepForJournal();
        printWindowItem(7);
        ToggleWindowOnOff(SYMBOL_InputSlot);
        if (pPopupSymbols != nullptr && windowptr[pPopupSymbols->WinId] != nullptr) {
            const host::Rect r = windowptr[pPopupSymbols->WinId]->contentRect();
            for (short i = 0; i < pPopupSymbols->GetNumItems(); ++i) {
                short x = 0, y = 0;
                pPopupSymbols->GetItemPos(i, x, y);
                std::printf("symbolitem %d %d %d\n", i, r.left + x + pPopupSymbols->bw / 2,
                            r.top + y + pPopupSymbols->bh / 2);
            }
        }
        std::fflush(stdout);
        SYS_SetTickHook(printSymbolManagerLayout);
        addSymbolDefinitions();
        SYMBOL_RunManager();
        return finish(0);
    }
    if (job == "grid") {
        const qozGridPrefsGroup* grid = PREFS_Grid();
        if (grid == nullptr) return finish(1);
        std::printf("grid dx=%.12g snap=%.12g shown=%d\n", grid->GridDX, grid->SnapDX, grid->QryShowGrid() ? 1 : 0);
        return finish(0);
    }
    if (job == "unit") {
        std::printf("unit=%d\n", int(PREFS_DocumentUnit()));
        return finish(0);
    }
    if (job == "tools-palette") {
        for (PopUpClass* palette : _poparray) {
            if (palette == nullptr || palette->MenuId != kToolsPaletteId) continue;
            palette->display(0, -1, -1);
            long window = 0;
            SYS_GetOSWinId(palette->WinId, window);
            host::Port* port = GetWinPort(reinterpret_cast<WindowRef>(window));
            if (port == nullptr) break;
            uint64_t sum = 0;
            for (uint8_t b : port->rgbaPixels()) sum = sum * 131 + b;
            std::printf("skin=%s pixels=%llu\n", PREFS_SkinName().c_str(), static_cast<unsigned long long>(sum));
        }
        std::fflush(stdout);
        return finish(0);
    }
    if (job == "shortcut-manager-layout" && argc > 3) {
        // The keyboard shortcuts dialog where the File menu opens it, for a
        // journal that gives a command a key: the category and the command
        // (strings-file numbers) as rows of their lists, each with the
        // clicks on its list's scroll bar that bring it into view; the key
        // field, Assign and OK; and whether a key is free.
        PrepForJournal();
        DLG_ShortCutMgr(1);
        qozShortCutMgrDlgC* d = GetShortCutMgrDlgC(false);
        auto centre = [d](unsigned id, const char* name) {
            qozRect r;
            if (!d->GetControlBounds(id, r)) return;
            qozPoint p{short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)};
            SYS_MapPoint(p, d->GetSysObj(), 0);
            std::printf("%s %d %d\n", name, p.x, p.y);
        };
        // A list row reached by paging its scroll bar down: each click below
        // the thumb scrolls by the rows shown.
        auto row = [d](unsigned id, const std::string& wanted, const char* name) {
            auto* list = dynamic_cast<qozListControl*>(d->FindControl(id));
            qozRect r;
            if (list == nullptr || !d->GetControlBounds(id, r)) return;
            const int rowHeight = 20, shown = std::max(1, (r.bottom - r.top - 4) / rowHeight);
            int count = 0, found = -1;
            for (char text[128] = {}; list->GetItem(unsigned(count), text, sizeof text) != 0; ++count) {
                std::string t = text;
                const size_t arrow = t.find(" --> ");
                if (arrow != std::string::npos) t.resize(arrow);
                if (found < 0 && t == wanted) found = count;
                std::fill(std::begin(text), std::end(text), '\0');
            }
            if (found < 0) return;
            int clicks = 0, top = 0;
            while (found >= top + shown) {
                ++clicks;
                top = std::min(clicks * shown, std::max(0, count - shown));
            }
            qozPoint bar{short(r.right - 2 - 6), short(r.bottom - 2 - 4)};
            qozPoint at{short((r.left + r.right - 12) / 2), short(r.top + 2 + (found - top) * rowHeight + rowHeight / 2)};
            SYS_MapPoint(bar, d->GetSysObj(), 0);
            SYS_MapPoint(at, d->GetSysObj(), 0);
            std::printf("%sscroll %d %d %d\n%s %d %d\n", name, bar.x, bar.y, clicks, name, at.x, at.y);
        };
        if (d != nullptr) {
            row(qozShortCutMgrDlgC::kCategories, ISTR_Text(unsigned(std::atoi(argv[2]))), "category");
            // The commands of that category, in the store's order.
            const std::string category = ISTR_Text(unsigned(std::atoi(argv[2])));
            std::vector<std::string> commands;
            short index = 0;
            char command[64] = {};
            for (short ok = KB_FindFirstCommand(index, category.c_str(), command, sizeof command); ok != 0;
                 ok = KB_FindNextCommand(index, command, sizeof command))
                commands.push_back(command);
            auto* list = dynamic_cast<qozListControl*>(d->FindControl(qozShortCutMgrDlgC::kCommands));
            if (list != nullptr) {
                list->Reset();
                for (const std::string& c : commands) list->AddItem(c.c_str());
            }
            row(qozShortCutMgrDlgC::kCommands, ISTR_Text(unsigned(std::atoi(argv[3]))), "command");
            centre(qozShortCutMgrDlgC::kKeyEdit, "key");
            centre(qozShortCutMgrDlgC::kAssign, "assign");
            centre(98, "ok");
            if (argc > 4) std::printf("free %d\n", KB_UniqueKey(argv[4][0], 0, 0));
        }
        DLG_ShortCutMgr(0);
        std::fflush(stdout);
        return finish(0);
    }
    if (job == "hatch-dialog") {
        // The cross-hatch dialog where the program opens it: the screen
        // centres of its rotation field and its Apply button. Deleting the
        // dialog keeps its place for the program.
        XHATCHDLG_MenuAction(0, 0);
        if (qozCrossHatchDlgC* d = XHATCHDLG_Dialog()) {
            for (const auto& [id, name] : {std::pair<unsigned, const char*>{qozCrossHatchDlgC::kRotationId, "rotation"},
                                           {qozCrossHatchDlgC::kApplyId, "apply"}}) {
                qozRect r;
                if (!d->GetControlBounds(id, r)) continue;
                qozPoint p{short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)};
                SYS_MapPoint(p, d->GetSysObj(), 0);
                std::printf("%s %d %d\n", name, p.x, p.y);
            }
            // The second row of the hatch list.
            qozRect r;
            auto* hatches = dynamic_cast<qozListControl*>(d->FindControl(qozCrossHatchDlgC::kHatchesId));
            if (hatches != nullptr && hatches->GetItemBounds(r, 1)) {
                qozPoint p{short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)};
                SYS_MapPoint(p, hatches->GetSysObj(), 0);
                char label[64] = {};
                hatches->GetItem(1u, label, sizeof label);
                std::printf("hatchrow %d %d\n", p.x, p.y);
            }
        }
        XHATCHDLG_MenuAction(99, 99);
        std::fflush(stdout);
        return finish(0);
    }
    if (job == "duplicate-dialog-layout" && argc > 2) {
        const std::string kind = argv[2];
        SYS_SetTickHook(printDuplicateDialogLayout);
        if (kind == "linear") {
            qozLinearDupDlgC dialog(5, Pt3D(2, 0, 0), 3, Pt3D(0, 2, 0), 0, 0, 1);
            dialog.Manage();
        } else if (kind == "cylindrical") {
            qozCylinDupDlgC dialog(0, 1, true);
            dialog.Manage();
        } else {
            qozPolarDupDlgC dialog(0, 1, true);
            dialog.Manage();
        }
        return finish(0);
    }
    if (job == "gdt-dialog-layout") {
        SYS_SetTickHook(printGdtDialogLayout);
        {
            qozGDTDlgC dialog(nullptr, 0, 0x4000001u);
            dialog.Manage();
        }
        return finish(0);
    }
    if (job == "bom-dialog-layout" && argc > 2) {
        // The attribute dialog as the Window menu opens it over the opened
        // drawing: where its item stands in the Window menu of this edition,
        // the screen centres of its first value fields and of its buttons,
        // its frame, and the pixel of the model point (-4, -1, 0), left of
        // the dialog, where the journal's table goes.
        PrepForJournal();
        qozMenu* window = menuBar != nullptr ? menuBar->Menu()->FindMenu(MENU_IdWindow) : nullptr;
        const qozMenuItem* item = window != nullptr ? window->FindItem(MENU_CommandNumber(MENU_IdWindow, 22)) : nullptr;
        std::printf("windowitem %d 0\n", item != nullptr ? window->IndexOf(item) : -1);
        DLG_AttBom(1);
        if (_pAttBomDlg != nullptr) {
            const std::pair<unsigned, const char*> controls[] = {
                {220, "value0"}, {221, "value1"}, {222, "value2"}, {104, "apply"}, {106, "maketable"}, {107, "export"}};
            for (const auto& [id, name] : controls) {
                qozRect r;
                if (!_pAttBomDlg->GetControlBounds(id, r)) continue;
                qozPoint p{short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)};
                SYS_MapPoint(p, _pAttBomDlg->GetSysObj(), 0);
                std::printf("%s %d %d\n", name, p.x, p.y);
            }
            qozPoint topLeft{0, 0}, bottomRight{474 - 50, 334 - 50};
            SYS_MapPoint(topLeft, _pAttBomDlg->GetSysObj(), 0);
            SYS_MapPoint(bottomRight, _pAttBomDlg->GetSysObj(), 0);
            std::printf("dialogtopleft %d %d\ndialogbottomright %d %d\n", topLeft.x, topLeft.y, bottomRight.x,
                        bottomRight.y);
        }
        qozWindowClass* drawing = nullptr;
        if (curview != nullptr && WINDOW_CurDrawWinClass(&drawing) != 0 && drawing != nullptr) {
            const host::Rect r = windowptr[drawing->WindowId]->contentRect();
            short x = 0, y = 0;
            curview->ModToWin(Pt3D(-4, -1, 0), &x, &y);
            std::printf("corner %d %d\n", r.left + x, r.top + y);
        }
        std::fflush(stdout);
        DLG_AttBom(0);
        return finish(0);
    }
    if (job == "export-dialog-layout") {
        SYS_SetTickHook(printExportDialogLayout);
        {
            // The dialog goes before the shut-down frees its window; with
            // "import", the dialog as File > Import opens it.
            const unsigned direction = argc > 2 && std::strcmp(argv[2], "import") == 0 ? 1 : 0;
            qozImportExportDlgC dialog(nullptr, direction, QOZ_DLG_MODAL, 0);
            dialog.Manage();
        }
        return finish(0);
    }
    if (job == "pdf-options-kept") {
        qozWindowClass* window = nullptr;
        if (WINDOW_CurDrawWinClass(&window) == 0 || window == nullptr) return finish(1);
        for (size_t k = 0; k < window->PdfLayers.size(); ++k) {
            std::printf("page %zu", k);
            for (unsigned short id : window->PdfLayers[k])
                std::printf(" %s", layerlist != nullptr && layerlist->LayerExists(id) ? layerlist->GetName(id) : "?");
            if (k < window->PdfPageSizes.size()) {
                const PageSize& r = window->PdfPageSizes[k];
                std::printf(" autofit %d width %.6g height %.6g", r.autofit ? 1 : 0, r.width, r.height);
            }
            std::printf("\n");
        }
        std::printf("units %d\n", window->PdfUnits);
        return finish(0);
    }
    if (job == "pdf-options-layout") {
        // The dialog as the filter opens it on a document whose pages were
        // never set: one page of the visible layers.
        SYS_SetTickHook(printPdfOptionsLayout);
        {
            qozPDFOptionsDlgC dialog(nullptr, ISTR_Text(5901).c_str(), 0, QOZ_DLG_MODAL);
            std::set<unsigned short> visible;
            GetVisibleLayers(visible);
            dialog.SetPages({visible});
            dialog.Manage();
        }
        return finish(0);
    }
    if (job == "prefs-layout") {
        SYS_SetTickHook(printPrefsLayout);
        if (prefs != nullptr) prefs->EditDlg();
        return finish(0);
    }
    if (job == "dump" || job == "dump-regen") {
        if (job == "dump-regen") regenerateViewsExactly();
        // Sketches, constraints, variables and relations are printed too;
        // the layers, and the layer of each curve and point, only for a
        // document with a sketch.
        bool hasSketch = false;
        for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next())
            hasSketch = hasSketch || (el->Data()->m_flags.deleted == 0 && sketch::asSketch(el->Data()) != nullptr);
        for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (e->m_flags.deleted != 0) continue;
            std::printf("%d %d", static_cast<int>(e->m_flags.type), e->m_flags.subType);
            for (long i = 0; i < e->GetNumDefPts(); ++i) {
                const Pt3D p = e->GetPts(i);
                std::printf(" (%.12g %.12g %.12g)", p.x, p.y, p.z);
            }
            const kxLineFont& pen = e->m_flags.pen;
            std::printf(" pen %g %d %d %d %d %d arrow %g %g", pen.GetWidth(), pen.GetRGB().red, pen.GetRGB().green,
                        pen.GetRGB().blue, pen.GetLineStyle(), pen.GetArrowStart(), pen.GetArrowLength(),
                        pen.GetArrowWidth());
            if (auto* decal = e->m_flags.type == ENT_RENDER_DECAL ? dynamic_cast<qozRenderDecal*>(e) : nullptr) {
                // The body it hangs on, its face and its modes.
                const EntData* body = LINK_FirstPartnerOfKind(decal, LINK_DIR_PARENT, LINK_RENDER_DECAL);
                std::printf(" decal on %d %d face %d rotation %.9g size %.9g %.9g modes %d %d %d %d factor %.9g",
                            body != nullptr ? static_cast<int>(body->m_flags.type) : -1,
                            body != nullptr ? static_cast<int>(body->m_flags.id) : -1, int(decal->Data().faceId),
                            decal->GetRotation(), decal->GetWidth(), decal->GetHeight(), int(decal->GetCropMode()),
                            int(decal->GetWrapMode()), int(decal->GetMaskMode()), int(decal->GetLogoMode()),
                            decal->GetMaskFactor());
            }
            if (auto* light = e->m_flags.type == ENT_LIGHT ? dynamic_cast<LightClass*>(e) : nullptr) {
                // Every field of the light's record.
                const LightData& d = light->Data();
                const FaceListClass* faces = light->FaceList();
                std::printf(" light on %d visualize %d intensity %.9g attenuation %d shadows %d %d type %d resolution %d"
                            " softness %.9g quality %d cone %.9g %.9g beam %.9g image \"%s\" normal (%.9g %.9g %.9g)"
                            " faces %ld",
                            d.isOn, d.visualize, d.intensity, d.attenuation, d.castShadows, d.volumetricShadows,
                            d.shadowType, d.shadowResolution, d.shadowSoftness, d.shadowQuality, d.coneAngle,
                            d.coneDeltaAngle, d.beamDistribution, d.imgFile, d.areaNormal.x, d.areaNormal.y,
                            d.areaNormal.z, faces != nullptr ? faces->NumFacets(0) : -1L);
            }
            if (auto* props = e->m_flags.type == ENT_RENDER_PROPS ? dynamic_cast<qozRenderProps*>(e) : nullptr) {
                // What it hangs on, and its material: name, main flag, faces.
                const EntData* owner = LINK_FirstPartnerOfKind(props, LINK_DIR_PARENT, LINK_RENDER_PROPS);
                std::printf(" props on %d %d %d", owner != nullptr ? static_cast<int>(owner->m_flags.type) : -1,
                            owner != nullptr ? static_cast<int>(owner->m_flags.subType) : -1,
                            owner != nullptr ? static_cast<int>(owner->m_flags.id) : -1);
                double transparency = -1;
                if (const qozRenderMaterial* m = props->GetMaterial()) m->GetTransparency(transparency);
                std::printf(" switches %d %d %d %d transparency %.6g", props->castsShadows, props->receivesShadows,
                            props->doubleSided, props->backdrop, transparency);
                if (const qozRenderMaterial* m = props->GetMaterial()) {
                    // The documents keep its shaders, not its library name.
                    std::printf(" material main %d shaders", int(m->MainMaterial()));
                    for (unsigned role : {SHADER_Color, SHADER_Reflectance, SHADER_Transparency, SHADER_Displacement}) {
                        const qozShader* shader = m->GetShader(role);
                        std::printf(" \"%s\"", shader != nullptr ? shader->GetTypeName() : "");
                    }
                    double diffuse = -1;
                    if (const qozShader* refl = m->GetShader(SHADER_Reflectance)) refl->GetArg("diffuse factor", diffuse);
                    std::printf(" diffuse %.6g faces", diffuse);
                    for (int32_t face : m->FaceList()) std::printf(" %d", int(face));
                }
            }
            if (auto* settings =
                    e->m_flags.type == ENT_MODEL_RENDER_PROPS ? dynamic_cast<qozModelRenderProps*>(e) : nullptr) {
                // The document render settings: the sun's place and date, the
                // environment map and the wireframe switches, "none" for a
                // member it lacks.
                std::printf(" settings sun");
                if (const SunLightRenderProperties* sun = settings->Sun())
                    std::printf(" %d lat %.9g lon %.9g zone %d date %d %d %d %d:%02d city %u north %.9g %.9g %.9g",
                                int(sun->on), sun->latitude, sun->longitude, int(sun->timeZone), int(sun->year),
                                int(sun->month), int(sun->day), int(sun->hour), int(sun->minute), unsigned(sun->city),
                                sun->north.x, sun->north.y, sun->north.z);
                else
                    std::printf(" none");
                std::printf(" envmap");
                if (const qozLwEnvMap* map = settings->LwEnvMap())
                    std::printf(" %d type %d automatic %d image \"%s\"", int(map->on), int(map->mapType),
                                int(map->automatic), map->imageNames[0].c_str());
                else
                    std::printf(" none");
                std::printf(" wireframe");
                if (const WireframeGeometryRenderProperties* w = settings->Wireframe())
                    std::printf(" %d edges %d weights %.6g %.6g", int(w->isOn), int(w->edgesIsOn),
                                double(w->commonLineWeight), double(w->edgesLineWeight));
                else
                    std::printf(" none");
            }
            if (e->m_flags.type == ENT_TEXT) {
                auto* t = static_cast<TextClass*>(e);
                std::printf(" text \"%s\" family \"%s\" height %.9g angle %.9g kind %d just %d", t->GetText(),
                            TEXT_FamilyName(t->GetTextType()).c_str(), t->GetHeight(nullptr, 1), t->GetAngle(),
                            t->GetKind(), t->GetJust());
                std::printf(" style %d", t->GetStyle());
                // The curve a text along a curve follows: its type and sub-kind.
                qozList followed;
                LINK_GetLinks(followed, t, LINK_DIR_PARENT, 9);
                if (followed.Count() > 0) {
                    const EntData* curve = LINK_ListEntity(&followed, 0);
                    std::printf(" along %d %d", static_cast<int>(curve->m_flags.type), curve->m_flags.subType);
                    // Where its first character lies along the curve as
                    // the document holds it now.
                    t->Regen();
                    const TextInfo& info = t->Info();
                    if (info.contours != nullptr && info.contourCount > 0 && info.contours[0].contourCount > 0 &&
                        info.contours[0].contours[0].pointCount > 0) {
                        const auto& p = info.contours[0].contours[0].points[0];
                        std::printf(" first %.9g %.9g", p.x, p.y);
                    }
                }
                if (const char* longText = t->Info().longText; longText != nullptr)
                    std::printf(" long %zu", std::strlen(longText));
            }
            if (AttributeClass* set = ATT_Cast(e)) {
                // An attribute set or a bill-of-materials record: its name,
                // its fields as label:kind:value:"text" (a record's layout
                // values among them), and its parts' ids (kind 117 parents
                // of a set, kind 118 parents of a record).
                std::printf(" attributes \"%s\" capacity %d fields", set->setName, set->capacity);
                for (int32_t i = 0; i < set->fieldCount; ++i)
                    std::printf(" %s:%d:%.9g:\"%s\"", set->Label(i), set->Kind(i), set->Value(i), set->FieldText(i));
                const short partKind = set->m_flags.subType == ATT_SubBomRecord ? LINK_ATT_BOM_TABLE : LINK_ATT_BOM;
                EntData* part = nullptr;
                std::printf(" parts");
                for (long i = 1; LINK_GetPLink(set->Links(), partKind, i, &part); ++i)
                    if (part != nullptr) std::printf(" %d", static_cast<int>(part->m_flags.id));
                if (set->m_flags.subType == ATT_SubBomRecord) {
                    long pieces = 0;
                    for (long i = 1; LINK_GetCLink(set->Links(), LINK_ATT_BOM_TABLE, i, &part); ++i)
                        if (part != nullptr && part->m_flags.deleted == 0) ++pieces;
                    std::printf(" pieces %ld", pieces);
                }
            }
            if (const DimenClass* d = DIMEN_Cast(e)) {
                const DimenStruct& s = d->Settings();
                const DimStdDefItem* standard = gDimStdDefs != nullptr ? gDimStdDefs->Data(s.dimStandard, nullptr) : nullptr;
                const char* label = s.dimStandard == 0xFFFF ? s.stdLabel : standard != nullptr ? standard->data.stdLabel : "";
                std::printf(" dimension kind %d standard \"%s\" tolerance %d", d->Kind(), label, s.toleranceType);
                std::printf(" placement %d arrows %d decimals %d %d texts", s.textPlacement, s.arrowType,
                            s.dimNumDecimals, s.tolNumDecimals);
                for (short slot = 0; slot < DIMEN_TextSlots; ++slot)
                    if (const TextClass* t = d->GetTextPtr(slot)) std::printf(" %d:\"%s\"", slot, t->GetText());
                EntData* on = nullptr;
                for (long i = 1; LINK_GetPLink(d->Links(), LINK_DIMENSION, i, &on); ++i)
                    if (on != nullptr) {
                        const auto* c = dynamic_cast<const CurveClass*>(on);
                        std::printf(" on %d:%ld:%d", static_cast<int>(on->m_flags.id), c != nullptr ? c->EdgeId() : 0L,
                                    on->m_flags.deleted);
                    }
                if (const GDTDimData* g = s.gdtData) {
                    std::printf(" frame %d %.9g %s", g->featureRows[0].geomCharac, g->featureRows[0].tolerance,
                                g->featureRows[0].datums[0].ref1);
                    std::printf(" style %d callout %d %d %d %.9g %.9g %.9g %d %d %d leader %d %d", g->frmStyle,
                                g->tolFormat, g->repeatQty, g->feature, g->value, g->tol1, g->tol2, g->minMaxAvg,
                                g->tolType, g->reference, g->showLeader, g->allAround);
                    for (const GDTFeatureData& row : g->featureRows) {
                        std::printf(" row %d %d %.9g %d %.9g %.9g %d %d %d %.9g", row.geomCharac, row.tolShape,
                                    row.tolerance, row.unitBasis.intervalType, row.unitBasis.length1,
                                    row.unitBasis.length2, row.matCond, row.modOther, row.projTolZone,
                                    row.projHeight);
                        for (const GDTDatumRefs& datum : row.datums)
                            std::printf(" datum %d %s %s %d %d", datum.layout, datum.ref1, datum.ref2,
                                        datum.matCond1, datum.matCond2);
                    }
                }
                // Its id, its layer by name, its measured value and every
                // parent with the link's kind ("kind:id").
                const char* layer = layerlist != nullptr ? layerlist->GetName(e->m_flags.layerId) : nullptr;
                char partName[256] = {};
                const_cast<DimenClass*>(d)->GetPartName(partName, 255);
                std::printf(" name \"%s\"", partName);
                if ((s.dimFlags & DIMFLAG_Driving) != 0) std::printf(" driving");
                std::printf(" id %d layer \"%s\" value %.12g parents", static_cast<int>(e->m_flags.id),
                            layer != nullptr ? layer : "",
                            const_cast<DimenClass*>(d)->GetDimValue());
                for (const SmartStruct* r = d->Links(); r != nullptr; r = r->next)
                    if (r->direction == LINK_DIR_PARENT && r->partner != nullptr)
                        std::printf(" %d:%d", static_cast<int>(r->kind), static_cast<int>(r->partner->m_flags.id));
            }
            if (e->m_flags.type == ENT_HATCH) {
                auto* h = static_cast<HatchClass*>(e);
                // Segments are not stored: generated as a display would.
                if (h->NumDisplayPts() == 0) h->CalcDisplayPts(1, 0.0);
                std::printf(" hatch \"%s\" scale %.12g rotation %.12g layers %ld segments %ld id %d boundary",
                            h->GetSpecName(nullptr, 0), h->GetScale(1), h->GetRotation(), h->HLayerQty(),
                            h->NumDisplayPts() / 2, static_cast<int>(h->m_flags.id));
                qozList boundary;
                h->LoadCrvList(boundary);
                for (long i = 0; i < boundary.Count(); ++i)
                    std::printf(" %d", static_cast<int>(LINK_ListEntity(&boundary, i)->m_flags.id));
                if (const long n = h->NumDisplayPts(); n > 0 && h->DisplayPts() != nullptr) {
                    const DPt3D* p = h->DisplayPts();
                    float x0 = p[0].x, y0 = p[0].y, x1 = x0, y1 = y0;
                    for (long i = 1; i < n; ++i) {
                        x0 = std::min(x0, p[i].x);
                        y0 = std::min(y0, p[i].y);
                        x1 = std::max(x1, p[i].x);
                        y1 = std::max(y1, p[i].y);
                    }
                    std::printf(" span %.6g %.6g %.6g %.6g", x0, y0, x1, y1);
                }
            }
            if (e->m_flags.type == ENT_PICTURE) {
                auto* p = static_cast<PictClass*>(e);
                // A checksum of the pixels: FNV-1a over the buffer.
                uint32_t sum = 2166136261u;
                for (long i = 0; p->pixels != nullptr && i < p->dataSize; ++i) sum = (sum ^ p->pixels[i]) * 16777619u;
                std::printf(" picture %d x %d version %d mode %d pixels %08x", p->width, p->height, p->recordVersion,
                            p->DisplayMode(), sum);
            }
            if (SymbolClass* s = SYMBOL_Cast(e)) {
                const SymbolInfo& i = s->Info();
                std::printf(" symbol kind %d name \"%s\" scale %.12g %.12g %.12g angle %.12g mirror %d layer %u owner %d",
                            s->m_flags.subType, s->SymbolName(), i.scale.x, i.scale.y, i.scale.z, i.rotation.z,
                            i.mirror, static_cast<unsigned>(s->m_flags.layerId), s->m_flags.ownerKind);
                // An instance's definition, a definition's members.
                qozList linked;
                LINK_GetLinks(linked, s, 2, s->IsInstance() ? LINK_INSTANCE : LINK_SYMBOL);
                std::printf(" parents");
                for (long k = 0; k < linked.Count(); ++k)
                    std::printf(" %d", static_cast<int>(LINK_ListEntity(&linked, k)->m_flags.id));
            }
            if (e->m_flags.type == ENT_HOT_BUTTON) {
                const HotButtonData& b = static_cast<HotButtonClass*>(e)->Data();
                std::printf(" button \"%s\" actions %u view %d layer \"%s\"", b.label, static_cast<unsigned>(b.actions),
                            b.view, b.layer);
            }
            if (e->m_flags.type != ENT_SYMBOL && e->m_flags.layerId == SYMBOL_ParkedLayer)
                std::printf(" parked owner %d", e->m_flags.ownerKind);
            if (AuxViewClass* v = AUXVIEW_Cast(e)) {
                const char* name = v->StoredName();
                std::printf(" view kind %d modes %d %d %d scale %.12g frame %.12g %.12g %.12g %.12g name \"%s\" frozen %.12g"
                            " shown %d %d %d",
                            v->m_flags.subType, v->renderMode, v->lineMode, v->shadeMode, v->scale, v->frameLeft,
                            v->frameRight, v->frameTop, v->frameBottom, name != nullptr ? name : "", v->frozen,
                            v->drawName, v->drawScale, v->showFrame);
                for (short kind : {LINK_AUXVIEW_PARENT, LINK_AUXVIEW_CHILD, LINK_AUXVIEW_VIEWDEPEND, LINK_AUXVIEW_COPY}) {
                    qozList linked;
                    if (kind == LINK_AUXVIEW_PARENT) v->GetParents(kind, &linked);
                    else v->GetChildren(kind, &linked);
                    std::printf(" k%d", kind);
                    for (long i = 0; i < linked.Count(); ++i)
                        std::printf(" %d", static_cast<int>(LINK_ListEntity(&linked, i)->m_flags.id));
                }
                // The model edge each generated curve shows (0: none).
                qozList generated;
                v->GetChildren(LINK_AUXVIEW_CHILD, &generated);
                std::printf(" edges");
                for (long i = 0; i < generated.Count(); ++i) {
                    const auto* curve = dynamic_cast<const CurveClass*>(LINK_ListEntity(&generated, i));
                    std::printf(" %ld", curve != nullptr ? curve->EdgeId() : 0L);
                }
                std::printf(" due %d", v->m_flags.regenDue);
            }
            if (e->m_flags.owningViewId != 0) std::printf(" inview %d", static_cast<int>(e->m_flags.owningViewId));
            if (SurfClass* plane = SURF_CastPlane(e)) {
                const SurfStruct& p = plane->Plane();
                std::printf(" plane n %.12g %.12g %.12g angles %.9g %.9g clip %d size %d", p.planeNormal.x,
                            p.planeNormal.y, p.planeNormal.z, p.angleAboutX, p.angleAboutY, int(p.clipOn), p.sizeMode);
            }
            if (ASurfClass* s = SURF_Cast(e)) {
                const KernelSurfaceBlock& b = s->Block();
                std::printf(" surf %d I %d %d S %d %d %d %d X %.12g %.12g %.12g Y %.12g %.12g %.12g R", s->m_flags.subType,
                            b.I1, b.I2, b.S1, b.S2, b.S3, b.S4, b.axisX.x, b.axisX.y, b.axisX.z, b.axisY.x, b.axisY.y,
                            b.axisY.z);
                for (double r : {b.R1, b.R2, b.R3, b.R4, b.R5, b.R6, b.R7}) std::printf(" %.12g", r);
                std::printf(" parents");
                EntData* parent = nullptr;
                for (SmartStruct* l = e->Links(); l != nullptr; l = l->next)
                    if (l->direction == LINK_DIR_PARENT && (parent = l->partner) != nullptr)
                        std::printf(" %d:%d", static_cast<int>(parent->m_flags.id), l->kind);
                // A body a compact file left out is rebuilt as a display would.
                if (GEI_GetEntity(s) == nullptr) s->CheckDisplayStatus();
                long faces = 0;
                GEI_GetFaceCounts(s, &faces);
                double area = 0;
                GEI_SurfaceArea(s, &area);
                std::printf(" faces %ld area %.9g", faces, area);
                // How far the body lies from its parent curves: the largest
                // distance of five points of each.
                double gap = 0;
                for (SmartStruct* l = e->Links(); l != nullptr; l = l->next) {
                    if (l->direction != LINK_DIR_PARENT || l->partner == nullptr || l->partner->ClassType() != 1)
                        continue;
                    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                        Pt3D p, closest;
                        double u = 0, v = 0;
                        long id = -1;
                        if (!l->partner->CalcOnePoint(1, t, &p, nullptr) ||
                            !GEI_FindClosestPoint(s, p, &closest, &u, &v, &id)) {
                            gap = 1e9;
                            continue;
                        }
                        gap = std::max(gap, (closest - p).length());
                    }
                }
                std::printf(" gap %.3g", gap);
                // Whether the body is closed, and the volume it bounds.
                double volume = -1;
                const short closed = GEI_ClosedVolume(s, &volume);
                std::printf(" closed %d volume %.9g", closed == 1 ? 1 : 0, volume);
            }
            if (MeshClass* m = MESH_Cast(e)) {
                const MeshStruct& d = m->Data();
                std::printf(" mesh %d rows %.12g density %.12g vector %.12g %.12g %.12g vertices %ld facets %ld",
                            m->m_flags.subType, d.gridRows, d.density, d.extrudeVector.x, d.extrudeVector.y,
                            d.extrudeVector.z, m->NumVertices(), m->NumFacets());
                // The first vertex (on the first row's curve) and the parents
                // in row order, by their first defining point's y.
                if (m->NumVertices() > 0)
                    std::printf(" first %.9g %.9g %.9g", m->Vertices()[0].x, m->Vertices()[0].y, m->Vertices()[0].z);
                std::printf(" parents");
                for (short kind : {LINK_CMESH, LINK_EXTRUDE_MESH}) {
                    EntData* parent = nullptr;
                    for (long i = 1; LINK_GetPLink(m->Links(), kind, i, &parent); ++i)
                        if (parent != nullptr) std::printf(" %d:%.9g", kind, parent->GetPts(0).y);
                }
            }
            if (auto* c = dynamic_cast<DCMClass*>(e))
            {
                std::printf(" constraint kind %d ids %ld %ld %ld %ld params %.12g %.12g value %.12g", c->kind, c->edgeId1,
                            c->edgeId2, c->pointId1, c->pointId2, c->param1, c->param2, c->value);
                // The entities it ties, first parent first.
                std::printf(" ties");
                EntData* tied = nullptr;
                for (long n = 1; LINK_GetPLink(c->Links(), LINK_CONSTRAINTS, n, &tied); ++n)
                    if (tied != nullptr) std::printf(" %d", static_cast<int>(tied->m_flags.id));
            }
            if (auto* sk = sketch::asSketch(e)) {
                const Pt3D n = sketch::normal(sk), x = sketch::xDirection(sk), o = sketch::origin(sk);
                const uint16_t* ids = sketch::layerIds(sk);
                std::printf(" sketch n %.12g %.12g %.12g x %.12g %.12g %.12g o %.12g %.12g %.12g layers %u %u %u %u %u",
                            n.x, n.y, n.z, x.x, x.y, x.z, o.x, o.y, o.z, sk->LayerId(), ids[0], ids[1], ids[2], ids[3]);
            }
            if (SolidClass* solid = SOLID_Cast(e)) {
                const SolidStruct& d = solid->data;
                std::printf(" solid state %d options", d.featureState);
                for (int16_t o : d.options) std::printf(" %d", o);
                std::printf(" values");
                for (double v : d.values) std::printf(" %.12g", v);
                std::printf(" refs %d %d hidden %d parents", d.firstRefId, d.secondRefId, e->m_flags.ownerKind == 1 ? 1 : 0);
                EntData* parent = nullptr;
                for (SmartStruct* l = e->Links(); l != nullptr; l = l->next)
                    if (l->direction == LINK_DIR_PARENT && (parent = l->partner) != nullptr)
                        std::printf(" %d:%d:%d", l->kind, l->order, static_cast<int>(parent->m_flags.id));
                std::printf(" faces");
                for (long id : d.faceIds) std::printf(" %ld", id);
                std::printf(" edges");
                for (long id : d.edgeIds) std::printf(" %ld", id);
                double volume = -1;
                if (!GEI_ClosedVolume(solid, &volume)) volume = -1;
                // The per-edge (per-face) records: id, first and second
                // values, faces, flags.
                std::printf(" records");
                if (d.misc != nullptr)
                    for (const SolidMiscClass& r : *d.misc)
                        std::printf(" %d:%.12g:%.12g:%d:%d:%d:%d", r.id, r.values[0], r.values[1], r.longs[2], r.longs[3],
                                    r.flags[0], r.flags[1]);
                std::printf(" material %u density %.12g axis %.12g %.12g %.12g volume %.12g", unsigned(d.materialId),
                            d.density, d.xAxis.x, d.xAxis.y, d.xAxis.z, volume);
                std::printf(" overlays %d %d %d", int(d.analysis.switches[0]), int(d.analysis.switches[1]),
                            int(d.analysis.switches[2]));
            }
            if (hasSketch && sketch::isCurveOrPoint(e)) std::printf(" on layer %u", e->LayerId());
            std::printf("\n");
        }
        for (long i = 0; varList != nullptr && i < varList->Count(); ++i)
            if (auto* v = dynamic_cast<VarEquation*>(varList->At(i)))
                std::printf("variable \"%s\" \"%s\" %.12g owner %ld kind %d\n", v->name, v->equation, v->value,
                            v->ownerId, v->varKind);
        if (varList != nullptr)
            for (const auto& pair : varList->relations.Pairs())
                std::printf("relation \"%s\" \"%s\"\n", pair.first.c_str(), pair.second.c_str());
        if (layerlist != nullptr && hasSketch)
            for (uint16_t id : layerlist->FindAll(0xFFFFFFFFu, 1, LAYER_None))
                std::printf("layer %u \"%s\" visible %d\n", id, layerlist->GetName(id), layerlist->IsVisible(id) ? 1 : 0);
        return finish(0);
    }
    if (job == "planes") {
        // The document's planes and its current plane: kind, name, normal, origin.
        const auto show = [](const char* what, const CPClass* plane) {
            const Pt3D n = plane->CurNormal(), o = plane->CurLoc();
            const char* name = plane->StoredName();
            std::printf("%s %d %s n %.9g %.9g %.9g o %.9g %.9g %.9g\n", what, plane->m_flags.subType,
                        name != nullptr && name[0] != 0 ? name : "-", n.x, n.y, n.z, o.x, o.y, o.z);
        };
        for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next()) {
            const auto* plane = dynamic_cast<const CPClass*>(el->Data());
            if (plane != nullptr && plane->m_flags.deleted == 0) show("plane", plane);
        }
        if (cp != nullptr) show("current", cp);
        return finish(0);
    }
    if (job == "record" && argc > 3) {
        if (!JOURN_StartRecording(argv[2])) {
            std::printf("cannot record\n");
            return finish(1);
        }
        std::thread user(workTheProgram, std::vector<std::string>(argv + 4, argv + argc));
        APP_MainLoop();
        user.join();
        JOURN_Stop();
        return finish(0);
    }
    if (job == "labels") return finish(checkLabels());
    if (job == "play" && argc > 2) {
        // The end of the playback: what the drawing shows then.
        return playAndReport(
            [] { std::printf("complete view=%s\n", curDrawView != nullptr ? curDrawView->data.name : "-"); });
    }
    if (job == "edit-object-dimension-layout") {
        // As edit-object-layout, for the dimension page's text offset and
        // upper tolerance fields, which stand where the page puts them.
        printWindowItem(18);
        DLG_EditEntity(1);
        for (unsigned id : {2051u, 2056u, 97u}) {
            qozRect r;
            if (pTheEntEditDlg != nullptr && pTheEntEditDlg->FindControl(id) != nullptr &&
                pTheEntEditDlg->FindControl(id)->GetBounds(r, 0))
                std::printf("control %u %d %d %d %d\n", id, r.left, r.top, r.right, r.bottom);
        }
        DLG_EditEntity(0);
        return finish(0);
    }
    if (job == "edit-object-layout") {
        // Where the Window menu holds the Edit Object item in this edition,
        // and where the opened dialog's colour and layer lists and its Apply
        // button stand on the screen ("control ID LEFT TOP RIGHT BOTTOM").
        printWindowItem(18);
        DLG_EditEntity(1);
        for (unsigned id : {202u, 204u, 97u}) {
            qozRect r;
            if (pTheEntEditDlg != nullptr && pTheEntEditDlg->FindControl(id) != nullptr &&
                pTheEntEditDlg->FindControl(id)->GetBounds(r, 0))
                std::printf("control %u %d %d %d %d\n", id, r.left, r.top, r.right, r.bottom);
        }
        // Where the Attributes tab stands when a geometry tab comes before
        // it ("attributestab H V"): the tab control laid out with those two
        // titles, the first chosen.
        qozRect tabs;
        if (pTheEntEditDlg != nullptr && pTheEntEditDlg->GetControlBounds(qozEntEditDlgC::kTabId, tabs)) {
            const ControlClass* record = SYS_ControlRecord(pTheEntEditDlg->getTabPageMgr()->GetSysObj());
            host::Control twoTabs = *record->control;
            twoTabs.items = {ISTR_Text(3989), ISTR_Text(3990)};
            twoTabs.value = 0;
            const host::Rect tab = record->dialog->controls->tabRect(twoTabs, 1);
            qozPoint p{short((tab.left + tab.right) / 2), short((tab.top + tab.bottom) / 2)};
            SYS_MapPoint(p, pTheEntEditDlg->GetSysObj(), 0);
            std::printf("attributestab %d %d\n", p.x, p.y);
        }
        DLG_EditEntity(0);
        return finish(0);
    }
    if (job == "edit-object-light-material-layout" && argc > 2) {
        EntData* light = nullptr;
        EntData* block = nullptr;
        for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (e->m_flags.deleted != 0) continue;
            if (e->m_flags.type == ENT_LIGHT) light = e;
            else if (e->m_flags.type == ENT_SOLID && e->m_flags.subType == 120) block = e;
        }
        if (light == nullptr || block == nullptr) return finish(1);
        PrepForJournal();
        auto printControl = printEditObjectControl;
        gSelect->DeSelect(0);
        gSelect->SelectOne(light, 0, 1, 0);
        DLG_EditEntity(1);
        DLG_EntEditUpdate(0);
        printControl(qozLightEditPage::kIntensity);
        printControl(97u);
        gSelect->DeSelect(0);
        gSelect->SelectOne(block, 0, 1, 0);
        DLG_EntEditUpdate(0);
        // The material page's tab.
        chooseEditObjectTab(ISTR_Text(2763), "materialtab", qozMaterialEditPage::kValue[1]);
        std::fflush(stdout);
        DLG_EditEntity(0);
        return finish(0);
    }
    if (job == "edit-object-plane-display-layout" && argc > 2) {
        EntData* plane = nullptr;
        EntData* block = nullptr;
        for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next()) {
            EntData* e = el->Data();
            if (e->m_flags.deleted != 0) continue;
            if (SURF_CastPlane(e) != nullptr) plane = e;
            else if (SOLID_Cast(e) != nullptr) block = e;
        }
        if (plane == nullptr || block == nullptr) return finish(1);
        PrepForJournal();
        auto printControl = printEditObjectControl;
        gSelect->DeSelect(0);
        gSelect->SelectOne(plane, 0, 1, 0);
        DLG_EditEntity(1);
        DLG_EntEditUpdate(0);
        for (unsigned id : {qozSurfPlnEditPage::kNormalX, qozSurfPlnEditPage::kNormalY, qozSurfPlnEditPage::kNormalZ, 97u})
            printControl(id);
        gSelect->DeSelect(0);
        gSelect->SelectOne(block, 0, 1, 0);
        DLG_EntEditUpdate(0);
        // The display page's tab, by the title of the display page shown.
        std::string title;
        for (long k = 0; pTheEntEditDlg != nullptr && k < pTheEntEditDlg->PageCount(); ++k)
            if (auto* display = dynamic_cast<qozDisplayEditPage*>(pTheEntEditDlg->PageAt(k));
                display != nullptr && display->QryShowIt()) {
                char text[256] = "";
                if (display->GetTagLine(text, short(sizeof text)) != nullptr) title = text;
            }
        chooseEditObjectTab(title, "displaytab", qozDisplayEditPage::kSwitch[0]);
        std::fflush(stdout);
        DLG_EditEntity(0);
        return finish(0);
    }
    if (job == "material-colours" && argc > 2) {
        // The colour role's shader and its "colour" argument, in 0 to 255,
        // of each render properties' material, in the document's order.
        for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next()) {
            auto* props = el->Data()->m_flags.deleted == 0 ? dynamic_cast<qozRenderProps*>(el->Data()) : nullptr;
            const qozRenderMaterial* m = props != nullptr ? props->GetMaterial() : nullptr;
            const qozShader* shader = m != nullptr ? m->GetShader(SHADER_Color) : nullptr;
            if (shader == nullptr) continue;
            RGB8 c{};
            const short read = shader->GetArg("colour", c);
            std::printf("colour \"%s\" %d %d %d %d", shader->GetTypeName(), int(read), int(c.red), int(c.green), int(c.blue));
            char file[512] = "";
            if (shader->GetArg("file name", file, sizeof file) != 0) std::printf(" file \"%s\"", file);
            std::printf("\n");
        }
        return finish(0);
    }
    if (job == "material-editor-layout" && argc > 2) {
        // The editor on a plain material, as the object menu's Edit Material
        // opens it: where its colour page's red field, OK and Cancel are.
        PrepForJournal();
        {
            qozRenderMaterial material("");
            qozRenderMaterialDlgC editor(&material, nullptr, nullptr, 0, 0x8000001);
            editor.Show(1);
            qozEvent opened(EVT_DLG_INIT, EVTGRP_DIALOG, nullptr);
            editor.SysDispatchEvent(&editor, qozRenderMaterialDlgC::kDialogId, opened);
            auto printControl = [&editor](unsigned id) {
                qozRect r;
                if (!editor.GetControlBounds(id, r)) return;
                qozPoint a{r.left, r.top}, b{r.right, r.bottom};
                SYS_MapPoint(a, editor.GetSysObj(), 0);
                SYS_MapPoint(b, editor.GetSysObj(), 0);
                std::printf("control %u %d %d %d %d\n", id, a.x, a.y, b.x, b.y);
            };
            for (unsigned id : {unsigned(ColorCtlPage::kRedField), unsigned(SYS_OID_OK), unsigned(SYS_OID_CANCEL),
                                qozRenderMaterialDlgC::kTypesList, qozRenderMaterialDlgC::kArgsList,
                                qozRenderMaterialDlgC::kUpdateButton, qozRenderMaterialDlgC::kUseObjectColour})
                printControl(id);
            // Where the preview image is drawn, on the screen.
            {
                const qozRect r = qozRenderMaterialDlgC::kPreviewRect;
                qozPoint a{r.left, r.top}, b{r.right, r.bottom};
                SYS_MapPoint(a, editor.GetSysObj(), 0);
                SYS_MapPoint(b, editor.GetSysObj(), 0);
                std::printf("preview %d %d %d %d\n", a.x, a.y, b.x, b.y);
            }
            // The colour role's types, and the wrapped image's file name
            // page: its list's add-file entry, the last.
            auto* types = dynamic_cast<qozListControl*>(editor.FindControl(qozRenderMaterialDlgC::kTypesList));
            unsigned count = 0;
            if (types != nullptr && types->GetItemCount(&count))
                for (unsigned i = 0; i < count; ++i) {
                    char name[64] = "";
                    if (types->GetItem(i, name, short(sizeof name)) && std::strcmp(name, "wrapped image") == 0)
                        std::printf("typeindex %u\n", i);
                }
            auto choose = [&editor](unsigned id, const char* text) {
                auto* list = dynamic_cast<qozBaseListControl*>(editor.FindControl(id));
                if (list == nullptr || list->SetCurItem(text) == 0) return;
                qozEventBaseList picked(EVT_LIST_SELCHANGE, list);
                editor.SysDispatchEvent(&editor, id, picked);
            };
            choose(qozRenderMaterialDlgC::kTypesList, "wrapped image");
            choose(qozRenderMaterialDlgC::kArgsList, "file name");
            printControl(StringCtlPage::kList);
            auto* files = dynamic_cast<qozDropDownControl*>(editor.FindControl(StringCtlPage::kList));
            if (files != nullptr && files->GetItemCount(&count)) std::printf("addfileindex %u\n", count - 1);
            std::fflush(stdout);
        }
        return finish(0);
    }
    if (job == "sketch-settings-layout" && argc > 2) {
        PrepForJournal();
        {
            qozSketchSettingsDlgC dialog(0, 0);
            if (REN2_pRenderWorld != nullptr) dialog.SetPresetName(REN2_pRenderWorld->_CurrentSketchPreset.c_str());
            dialog.Show(1);
            qozEvent opened(EVT_DLG_INIT, EVTGRP_DIALOG, nullptr);
            dialog.SysDispatchEvent(&dialog, qozSketchSettingsDlgC::kDialogId, opened);
            auto printControl = [&dialog](unsigned id, unsigned shownAs) {
                qozRect r;
                if (!dialog.GetControlBounds(id, r)) return;
                qozPoint a{r.left, r.top}, b{r.right, r.bottom};
                SYS_MapPoint(a, dialog.GetSysObj(), 0);
                SYS_MapPoint(b, dialog.GetSysObj(), 0);
                std::printf("control %u %d %d %d %d\n", shownAs, a.x, a.y, b.x, b.y);
            };
            for (unsigned id : {qozSketchSettingsDlgC::kAddPreset, unsigned(SYS_OID_OK), unsigned(SYS_OID_CANCEL)})
                printControl(id, id);
            if (const RenderStyleMultiCtlPage* group = dialog.CurrentGroupPage())
                for (const auto& page : group->Pages())
                    if (page->GetParameterName() == "line width") printControl(page->ControlId(2), 0);
            std::printf("preset %s\n", dialog.GetPresetName());
            std::fflush(stdout);
        }
        return finish(0);
    }
    if (job == "advanced-settings-layout" && argc > 2) {
        PrepForJournal();
        {
            qozRenSettingsDlgC dialog(0, QOZ_DLG_MODAL);
            dialog.presetName = qozRenSettingsDlgC::CustomName();
            dialog.Show(1);
            qozEvent opened(EVT_DLG_INIT, EVTGRP_DIALOG, nullptr);
            dialog.SysDispatchEvent(&dialog, qozRenSettingsDlgC::kDialogId, opened);
            for (unsigned id : {RPK_Row(RPK_AntiAliasing).controlId, RPK_Row(RPK_OversamplingLevel).controlId,
                                qozRenSettingsDlgC::kSavePreset,
                                unsigned(SYS_OID_OK), unsigned(SYS_OID_CANCEL)}) {
                qozRect r;
                if (!dialog.GetControlBounds(id, r)) continue;
                qozPoint a{r.left, r.top}, b{r.right, r.bottom};
                SYS_MapPoint(a, dialog.GetSysObj(), 0);
                SYS_MapPoint(b, dialog.GetSysObj(), 0);
                std::printf("control %u %d %d %d %d\n", id, a.x, a.y, b.x, b.y);
            }
            std::fflush(stdout);
        }
        return finish(0);
    }
    if (job == "render-preset" && argc > 2) {
        if (REN2_pRenderWorld == nullptr) return finish(1);
        REN2_pRenderWorld->LoadPhotorealisticRenderPropertiesPreset(argv[2]);
        const RenderPreset loaded = RPK_FromWorld(*REN2_pRenderWorld);
        for (const RenderPresetKey& row : RPK_Keys)
            if (row.type != RPK_Type::Colour) std::printf("value %s %.17g\n", row.key, loaded[row.id]);
        std::fflush(stdout);
        return finish(0);
    }
    if (job == "sketch-menu") {
        REN2_UpdateSketchMenu();
        qozMenu* styles = menuBar != nullptr ? menuBar->Menu()->FindMenu(MENU_IdSketchStyles) : nullptr;
        if (styles == nullptr) return finish(1);
        for (int position = 1; position <= styles->EntryCount(); ++position)
            if (const qozMenuItem* item = styles->ItemAt(position))
                std::printf("sketchitem %d %d %s\n", position, item->IsEnabled() != 0 ? 1 : 0,
                            item->Label() != nullptr ? item->Label() : "");
        return finish(0);
    }
    if (job == "render-image-size" && argc > 2) {
        PrepForJournal();
        REN2_MenuRenToWindowCB(1, 0);
        const PictClass* last = REN2_pRenderWorld != nullptr ? REN2_pRenderWorld->LastImage() : nullptr;
        if (last != nullptr) std::printf("size %d %d\n", int(last->width), int(last->height));
        std::fflush(stdout);
        return finish(last != nullptr ? 0 : 1);
    }
    if (job == "render-library-menu-layout" && argc > 2) {
        // The browser as Window > Render Library opens it, and the two
        // dialogs its menu and the object menu open, where they open.
        PrepForJournal();
        auto print = printControlBounds;
        auto opened = [](qozDialog& d, unsigned dialogId) {
            d.Show(1);
            qozEvent init(EVT_DLG_INIT, EVTGRP_DIALOG, nullptr);
            d.SysDispatchEvent(&d, dialogId, init);
        };
        qozMenu* window = menuBar != nullptr ? menuBar->Menu()->FindMenu(MENU_IdWindow) : nullptr;
        const qozMenuItem* entry = window != nullptr ? window->FindItem(MENU_CommandNumber(MENU_IdWindow, 15)) : nullptr;
        std::printf("windowitem %d\n", entry != nullptr ? window->IndexOf(entry) : -1);
        RENLIBDLG_MenuRenLibraryCB(0, 0);
        if (qozRenderLibraryDlgC* library = RENLIBDLG_Dialog()) {
            using L = qozRenderLibraryDlgC;
            print(*library, "library", {L::kType});
            qozRect grid = library->GridRect();
            qozPoint a{grid.left, grid.top}, b{grid.right, grid.bottom};
            SYS_MapPoint(a, library->GetSysObj(), 0);
            SYS_MapPoint(b, library->GetSysObj(), 0);
            std::printf("control library %u %d %d %d %d\n", L::kGrid, a.x, a.y, b.x, b.y);
            std::printf("cols %u\n", unsigned(library->Cols()));
            printItemIndex(library->FindControl(L::kType), "Decals", "decalsitem");
        }
        {
            using D = qozDecalDlgC;
            D decal(0, 1);
            opened(decal, D::kDialogId);
            print(decal, "decal", {D::kNameField, D::kCategoryField, D::kMaskList, D::kLogoImageList, SYS_OID_OK});
            auto* mask = dynamic_cast<qozDropDownControl*>(decal.FindControl(D::kMaskList));
            if (mask != nullptr) {
                mask->SetCurItem(unsigned(DECAL_MaskFactor));
                qozEventBaseList picked(EVT_LIST_SELCHANGE, mask);
                decal.SysDispatchEvent(&decal, D::kMaskList, picked);
            }
            printItemIndex(decal.FindControl(D::kLogoImageList), "Checker.tga", "logoitem");
        }
        {
            using M = qozAddMaterialToLibDlgC;
            M add(1000, 0, 1);
            opened(add, M::kDialogId);
            print(add, "addmat", {M::kCategoryField, M::kNameField, SYS_OID_OK});
        }
        // Closed again, so that the program does not open it at its start.
        RENLIBDLG_ShowWindow(0);
        std::fflush(stdout);
        return finish(0);
    }
    if (job == "render-library-list") {
        PrepForJournal();
        const std::pair<int, qozRenderSpecDB*> libraries[] = {{15, RENLIBDLG_GetDecalDB()},
                                                              {11, RENLIBDLG_GetMatDB()}};
        for (const auto& [kind, db] : libraries)
            for (unsigned i = 0; db != nullptr && i < db->Count(); ++i)
                if (const qozRenderSpec* spec = db->Spec(i))
                    std::printf("entry %d %s %s %s\n", kind, spec->Category(), spec->Name(), spec->GetPath());
        std::fflush(stdout);
        return finish(0);
    }
    if (job == "render-dialogs-layout" && argc > 2) {
        // The three dialogs where they open, each on its own as its button
        // opens it.
        PrepForJournal();
        const auto print = printDialogControls;
        {
            using S = qozSunLightSettingsDlgC;
            S sun(0, QOZ_DLG_MODAL, false);
            print(sun, "sun", {S::kCity, S::kAddCity, S::kOrientation, S::kStart.year, S::kStart.day, SYS_OID_OK});
        }
        {
            using A = qozAddCitySunLightSettingsDlgC;
            A city(0, QOZ_DLG_MODAL);
            print(city, "city", {A::kName, A::kLatitude, A::kLongitude, A::kTimeZone, SYS_OID_OK});
        }
        {
            using O = qozOrientationSunLightDlgC;
            O north(0, QOZ_DLG_MODAL);
            print(north, "north", {O::kNorthX, O::kNorthY, O::kNorthZ, O::kEastX, O::kEastY, O::kEastZ, SYS_OID_OK});
        }
        {
            using W = qozWireframeGeometrySettingsDlgC;
            W wire(0, QOZ_DLG_MODAL);
            print(wire, "wire", {W::kEdgesLineWeightId, SYS_OID_OK});
        }
        {
            qozSaveLastImageDlgC image(0, QOZ_DLG_MODAL);
            print(image, "image", {qozSaveLastImageDlgC::kTypeList, SYS_OID_OK});
            const std::vector<short>& offered = image.OfferedTypes();
            for (size_t i = 0; i < offered.size(); ++i) {
                char ext[16] = "";
                FILE_TypeToExt(offered[i], ext, sizeof ext);
                if (::strcasecmp(ext, "png") == 0) std::printf("pngitem %zu\n", i);
            }
        }
        std::fflush(stdout);
        return finish(0);
    }
    if (job == "envmap-dialog-layout") {
        // Both dialogs where they open; the run leaves their places behind.
        PrepForJournal();
        auto print = printDialogControls;
        {
            using E = qozLwEnvMapSettingsDlgC;
            E env(0, QOZ_DLG_MODAL);
            print(env, "env", {E::kType, E::Image(0), E::kAddToLibrary, SYS_OID_OK});
            if (auto* list = dynamic_cast<qozDropDownControl*>(env.FindControl(E::Image(0)))) {
                char name[256] = "";
                if (list->SetCurItem(2u) != 0 && list->GetCurItem(name, sizeof name) != 0)
                    std::printf("imageitem 2 %s\n", name);
            }
        }
        {
            using N = qozAddEnvMapToLibDlgC;
            N ask("Sphere", 0, QOZ_DLG_MODAL);
            print(ask, "name", {N::kNameField, SYS_OID_OK});
        }
        std::fflush(stdout);
        return finish(0);
    }
    if (job == "render-library-layout" && argc > 2) {
        // The library browser showing the materials where Window > Render
        // Library ("windowitem INDEX") opens it: "cell FULLNAME H V" at the middle of each cell in
        // view, the browser moved into the drawing window's bottom left
        // corner;
        // and "solid H V" at the screen point over the middle of the first
        // solid's top. The browser's place and library stay for the next
        // run.
        // The place of Window item 15 (Render Library) in the menu as shown.
        {
            qozMenu* window = menuBar != nullptr ? menuBar->Menu()->FindMenu(MENU_IdWindow) : nullptr;
            const qozMenuItem* item =
                window != nullptr ? window->FindItem(MENU_CommandNumber(MENU_IdWindow, 15)) : nullptr;
            std::printf("windowitem %d\n", item != nullptr ? window->IndexOf(item) : -1);
        }
        PrepForJournal();
        {
            IniFile ini(DLGC_DialogsIniPath(), true);
            ini.PutStr("Render Library", "CurType", "Materials");
            ini.PutStr("Render Library", "Materials", "");
        }
        RENLIBDLG_MenuRenLibraryCB(0, 0);
        if (qozRenderLibraryDlgC* d = RENLIBDLG_Dialog(); d != nullptr && d->CurrentLibrary() != nullptr) {
            // In the drawing window's bottom left corner, away from the
            // solid in its middle.
            qozWindowClass* win = nullptr;
            qozRect frame;
            if (WINDOW_CurDrawWinClass(&win) != 0 && win != nullptr && d->GetBounds(frame, 0)) {
                const host::Rect r = windowptr[win->WindowId]->contentRect();
                d->Move(qozPoint{short(r.left + 10), short(r.bottom - frame.Height() - 10)});
            }
            const qozRect& g = d->GridRect();
            const size_t inView = std::min<size_t>(d->Cells().size(), size_t(d->Rows()) * d->Cols());
            for (size_t i = 0; i < inView; ++i) {
                const bool vertical = d->Layout() == RENLIB_Vertical;
                const long row = long(vertical ? i / d->Cols() : i % d->Rows());
                const long col = long(vertical ? i % d->Cols() : i / d->Rows());
                qozPoint at{short(g.left + col * qozRenderLibraryDlgC::kCell + 35),
                            short(g.top + row * qozRenderLibraryDlgC::kCell + 35)};
                SYS_MapPoint(at, d->GetSysObj(), 0);
                const qozRenderSpec* spec = d->CurrentLibrary()->Spec(d->Cells()[i].index);
                std::printf("cell %s %d %d\n", spec != nullptr ? spec->FullName() : "?", at.x, at.y);
            }
        }
        qozWindowClass* drawing = nullptr;
        for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next()) {
            SolidClass* s = SOLID_Cast(el->Data());
            if (s == nullptr || s->m_flags.deleted != 0 || curview == nullptr) continue;
            if (WINDOW_CurDrawWinClass(&drawing) == 0 || drawing == nullptr) break;
            Pt3D lo, hi;
            s->GetExtents(0, &lo, &hi);
            short h = 0, v = 0;
            curview->ModToWin(Pt3D((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, hi.z), &h, &v);
            const host::Rect r = windowptr[drawing->WindowId]->contentRect();
            std::printf("solid %d %d\n", r.left + h, r.top + v);
            break;
        }
        std::fflush(stdout);
        RENLIBDLG_Init(0);
        return finish(0);
    }
    if (job == "render-file-layout" && argc > 2) {
        // The render-to-file dialog where Render > To File opens it: its
        // type list, width field and OK, the PNG item of the list, the
        // aspect ratio it is given and the size its fields offer with it
        // ("offered W H").
        PrepForJournal();
        using F = qozRenFileDlgC;
        {
            F dialog(0, QOZ_DLG_MODAL);
            // Given what the command gives it: the world's size and the
            // view's aspect ratio, locked.
            dialog.aspect = REN2_CurrentViewAspect();
            if (REN2_pRenderWorld != nullptr) {
                dialog.imageWidth = REN2_pRenderWorld->_ImgWidth;
                dialog.imageHeight = REN2_pRenderWorld->_ImgHeight;
            }
            printDialogControls(dialog, "file", {F::kFileType, F::kWidth, SYS_OID_OK});
            char width[32] = "", height[32] = "";
            dialog.GetControlText(F::kWidth, width, sizeof width);
            dialog.GetControlText(F::kHeight, height, sizeof height);
            std::printf("offered %s %s\n", width, height);
            const auto& offered = dialog.OfferedTypes();
            for (size_t i = 0; i < offered.size(); ++i)
                if (offered[i] == 69) std::printf("pngitem %zu\n", i);
        }
        std::printf("aspect %.17g\n", REN2_CurrentViewAspect());
        std::fflush(stdout);
        return finish(0);
    }
    if (job == "material-editor-shot" && argc > 3) {
        PrepForJournal();
        bool written = false;
        {
            qozRenderMaterial material("");
            qozRenderMaterialDlgC editor(&material, nullptr, nullptr, 1, 0);
            editor.Show(1);
            qozEvent opened(EVT_DLG_INIT, EVTGRP_DIALOG, nullptr);
            editor.SysDispatchEvent(&editor, qozRenderMaterialDlgC::kDialogId, opened);
            auto choose = [&editor](unsigned id, const char* text) {
                auto* list = dynamic_cast<qozBaseListControl*>(editor.FindControl(id));
                if (list == nullptr || list->SetCurItem(text) == 0) return;
                qozEventBaseList picked(EVT_LIST_SELCHANGE, list);
                editor.SysDispatchEvent(&editor, id, picked);
            };
            char role[64] = "";
            choose(qozRenderMaterialDlgC::kClassList, qozShader::GetClassIdName(SHADER_Reflectance, role, sizeof role));
            choose(qozRenderMaterialDlgC::kArgsList, "diffuse factor");
            choose(qozRenderMaterialDlgC::kPreviewShape, ISTR_Text(2848).c_str());
            qozEventPushBtn update(EVT_PUSHBTN_HIT, editor.FindControl(qozRenderMaterialDlgC::kUpdateButton));
            editor.SysDispatchEvent(&editor, qozRenderMaterialDlgC::kUpdateButton, update);
            qozEvent draw(EVT_DLG_DRAW, EVTGRP_DIALOG, nullptr);
            editor.SysDispatchEvent(&editor, qozRenderMaterialDlgC::kDialogId, draw);
            host::Screen& screen = platform::screen();
            screen.present();
            written = screen.writePng(argv[3]);
        }
        // The editor is gone before the program ends.
        std::printf("shot %s\n", written ? "written" : "failed");
        return finish(0);
    }
    if ((job == "edit-object-blend-layout" || job == "blend-records" || job == "blend-page-shot") && argc > 2) {
        SolidClass* fillet = nullptr;
        for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next())
            if (SolidClass* sol = el->Data()->m_flags.deleted == 0 && el->Data()->m_flags.type == ENT_SOLID
                                      ? SOLID_Cast(el->Data())
                                      : nullptr;
                sol != nullptr && BLEND_TypeOf(*sol) != 0)
                fillet = sol;
        if (fillet == nullptr) return finish(1);
        if (job == "blend-records") {
            KernelBlendData d;
            SOLIDS_BlendData(fillet, &d);
            for (const KernelBlendRecord& r : d.records)
                std::printf("record %ld %.12g\n", r.id, r.value1);
            fillet->Regen();
            double v = 0;
            GEI_ClosedVolume(fillet, &v);
            std::printf("volume %.12g\n", v);
            return finish(0);
        }
        // The blend page of the selected fillet, as the journal sees it.
        PrepForJournal();
        gSelect->DeSelect(0);
        gSelect->SelectOne(fillet, 0, 1, 0);
        DLG_EditEntity(1);
        DLG_EntEditUpdate(0);
        auto* rows = pTheEntEditDlg != nullptr ? dynamic_cast<qozListControl*>(pTheEntEditDlg->FindControl(1410)) : nullptr;
        if (job == "blend-page-shot" && argc > 3) {
            // The block in the middle of the view, drawn before the row is chosen.
            if (curview != nullptr) {
                curview->MakeView(Pt3D(-7, 0, 100), Pt3D(-7, 0, 0), Pt3D(0, 1, 0));
                Pt3D box[2] = {Pt3D(-12, -5, 0), Pt3D(-2, 5, 0)};
                curview->ModToView(2, box);
                curview->UpdateExtents(Pt3D(box[0].x, box[0].y, -10), Pt3D(box[1].x, box[1].y, 10));
                curview->Repaint(1, 1, 0, nullptr);
            }
            if (rows != nullptr) {
                rows->SetCurItem(1u);
                qozEventList picked(EVT_LIST_SELCHANGE, rows);
                pTheEntEditDlg->SysDispatchEvent(pTheEntEditDlg, 1410, picked);
            }
            host::Screen& screen = platform::screen();
            screen.present();
            std::printf("shot %s\n", screen.writePng(argv[3]) ? "written" : "failed");
            DLG_EditEntity(0);
            return finish(0);
        }
        qozRect r;
        if (rows != nullptr && rows->GetItemBounds(r, 1)) {
            qozPoint p{short((r.left + r.right) / 2), short((r.top + r.bottom) / 2)};
            SYS_MapPoint(p, pTheEntEditDlg->GetSysObj(), 0);
            std::printf("row %d %d\n", p.x, p.y);
        }
        for (unsigned id : {1401u, 97u}) {
            if (pTheEntEditDlg == nullptr || !pTheEntEditDlg->GetControlBounds(id, r)) continue;
            qozPoint a{r.left, r.top}, b{r.right, r.bottom};
            SYS_MapPoint(a, pTheEntEditDlg->GetSysObj(), 0);
            SYS_MapPoint(b, pTheEntEditDlg->GetSysObj(), 0);
            std::printf("control %u %d %d %d %d\n", id, a.x, a.y, b.x, b.y);
        }
        std::fflush(stdout);
        DLG_EditEntity(0);
        return finish(0);
    }
    if (job == "edit-object-block-layout" && argc > 2) {
        SolidClass* block = nullptr;
        for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next())
            if (SolidClass* sol = el->Data()->m_flags.deleted == 0 ? SOLID_Cast(el->Data()) : nullptr;
                sol != nullptr && sol->SubType() == 120) // a block primitive
                block = sol;
        if (block == nullptr) return finish(1);
        qozMenu* window = menuBar != nullptr ? menuBar->Menu()->FindMenu(MENU_IdWindow) : nullptr;
        const qozMenuItem* item = window != nullptr ? window->FindItem(MENU_CommandNumber(MENU_IdWindow, 18)) : nullptr;
        std::printf("windowitem %d 0\n", item != nullptr ? window->IndexOf(item) : -1);
        PrepForJournal();
        gSelect->DeSelect(0);
        gSelect->SelectOne(block, 0, 1, 0);
        DLG_EditEntity(1);
        DLG_EntEditUpdate(0);
        const std::pair<unsigned, const char*> controls[] = {{1050u, "height"}, {97u, "apply"}, {99u, "cancel"}};
        for (const auto& [id, name] : controls) {
            qozRect r;
            if (pTheEntEditDlg == nullptr || !pTheEntEditDlg->GetControlBounds(id, r))
                continue;
            qozPoint a{r.left, r.top}, b{r.right, r.bottom};
            SYS_MapPoint(a, pTheEntEditDlg->GetSysObj(), 0);
            SYS_MapPoint(b, pTheEntEditDlg->GetSysObj(), 0);
            // A field well inside its end (its frame takes a few pixels),
            // a button in its middle.
            std::printf("%s %d %d\n", name, id == 1050u ? b.x - 10 : (a.x + b.x) / 2, (a.y + b.y) / 2);
        }
        std::fflush(stdout);
        DLG_EditEntity(0);
        return finish(0);
    }
    if (job == "edit-object-view-layout") {
        // The drawing view page's scale field and Apply, and the Window
        // menu's place of the dialog's item.
        printWindowItem(18);
        DLG_EditEntity(1);
        for (unsigned id : {3551u, 97u})
            printEditObjectControl(id);
        DLG_EditEntity(0);
        return finish(0);
    }
    if (job == "edit-object-geometry-layout") {
        // The arc page's diameter field, the spline page's X field and Apply.
        DLG_EditEntity(1);
        for (unsigned id : {400u, 505u, 97u})
            printEditObjectControl(id);
        DLG_EditEntity(0);
        return finish(0);
    }
    if (job == "edit-object-extrude-layout") {
        // Where the Window menu holds the Edit Object item, and where the
        // dialog, opened where it first stands, shows the extrude page's
        // distance field, its Apply button and its Cancel button, on the
        // screen.
        printWindowItem(18);
        DLG_EditEntity(1);
        for (unsigned id : {qozSolExtrudeEditPage::kDistance, 97u, 99u})
            printEditObjectControl(id);
        DLG_EditEntity(0);
        return finish(0);
    }
    if (job == "play-solids" && argc > 2) {
        // The end of the playback: the tool chosen last, the current item of
        // each solids sub-palette and the prompt line's instruction.
        return playAndReport([] {
            std::printf("tool %d %d\n", globals->curMenuId, solids_popup != nullptr ? solids_popup->CurSel : -1);
            const PopUpClass* subs[] = {primitives_popup, profiles_popup, features_popup, utils_popup, local_popup};
            for (int i = 0; i < 5; ++i) std::printf("current %d %d\n", i, subs[i] != nullptr ? subs[i]->CurSel : -1);
            std::printf("prompt %s\n", Prompt != nullptr ? Prompt->message : "");
        });
    }
    if (job == "view-tools-layout") {
        printWindowItem(5);
        PopUpClass* tools = nullptr;
        MENU_DoMenuAction(MENU_IdWindow, 5);
        if (POPUP_GetPopup(kViewToolsPaletteId, &tools) == 0 || tools == nullptr || windowptr[tools->WinId] == nullptr)
            return finish(1);
        const host::Rect r = windowptr[tools->WinId]->contentRect();
        for (short i = 0; i < tools->GetNumItems(); ++i) {
            short x = 0, y = 0;
            tools->GetItemPos(i, x, y);
            std::printf("viewtool %s %d %d\n", tools->GetItemStrInternal(i), r.left + x + tools->bw / 2,
                        r.top + y + tools->bh / 2);
        }
        return finish(0);
    }
    if (job == "play-shading" && argc > 3) {
        return playAndReport([] {
            // How much of the drawing shows a solid's shaded faces: the
            // neutral greys between black edges and a white background,
            // which the blue background of the shaded road never holds.
            qozWindowClass* drawing = nullptr;
            long grey = 0, total = 0;
            if (WINDOW_CurDrawWinClass(&drawing) != 0 && drawing != nullptr) {
                host::Screen& screen = platform::screen();
                screen.present();
                int w = 0, h = 0;
                const std::vector<uint8_t> rgba = screen.grab(windowptr[drawing->WindowId]->contentRect(), w, h);
                for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
                    const uint8_t r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
                    if (r == g && g == b && r > 0x20 && r < 0xf0) ++grey;
                }
                total = long(w) * h;
            }
            const RenderClass* o = RenderOptions;
            std::printf("shading %d %d %d grey %ld of %ld\n", o != nullptr ? o->staticMode : -1,
                        o != nullptr ? o->nowMode : -1, o != nullptr ? o->drawMode : -1, grey, total);
        });
    }
    if (job == "play-screen-shot" && argc > 4) {
        // The screen as the journal leaves it, written to the PNG file.
        static std::string png;
        png = argv[4];
        return playAndReport([] {
            host::Screen& screen = platform::screen();
            screen.present();
            std::printf("shot %s\n", screen.writePng(png.c_str()) ? "written" : "failed");
        });
    }
    if (job == "play-edit-object-shot" && argc > 4) {
        // The Edit Object dialog over the shaded part at the journal's end:
        // a face of the part picked that its extrusion made, which brings
        // the extrude page; the composed screen written to the PNG file.
        static std::string png;
        png = argv[4];
        return playAndReport([] {
            SolidClass* extrusion = nullptr;
            SolidClass* shown = nullptr;
            for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr; el = el->Next())
                if (SolidClass* s = SOLID_Cast(el->Data()); s != nullptr && s->m_flags.deleted == 0) {
                    if (s->SubType() == 4 && extrusion == nullptr) extrusion = s;
                    if (s->SubType() == 235) shown = s;
                }
            if (extrusion == nullptr || shown == nullptr || gSelect == nullptr || extrusion->data.faceIds.empty()) {
                std::printf("shot none\n");
                return;
            }
            long face = extrusion->data.faceIds.front();
            SelectInfoStruct record;
            record.ent = shown;
            record.kind = PICK_KIND_FACE;
            record.partIds = &face;
            record.partCount = 1;
            record.partCapacity = 1;
            gSelect->DeSelect(0);
            gSelect->entsel_AddSelect(0, &record, 1, 1);
            DLG_EditEntity(1);
            DLG_EntEditUpdate(0);
            host::Screen& screen = platform::screen();
            screen.present();
            std::printf("shot %s\n", screen.writePng(png.c_str()) ? "written" : "failed");
        });
    }
    if (job == "play-view-colours" && argc > 7) {
        // Each point, and whether it lies on the sheet rather than in the view.
        static std::vector<std::pair<Pt3D, bool>> points;
        for (int i = 5; i + 2 < argc; i += 3) {
            const bool onSheet = std::strcmp(argv[i], "sheet") == 0;
            if (onSheet && ++i + 2 >= argc) break;
            points.push_back({Pt3D(std::atof(argv[i]), std::atof(argv[i + 1]), std::atof(argv[i + 2])), onSheet});
        }
        if (std::strcmp(argv[4], "2d") == 0) globals->gl3DAvailable = 0;
        return playAndReport([] {
            AuxViewClass* view = nullptr;
            for (EntListElement* el = thelist != nullptr ? thelist->GetFirst() : nullptr; el != nullptr && view == nullptr;
                 el = el->Next())
                if (AuxViewClass* v = AUXVIEW_Cast(el->Data()); v != nullptr && v->m_flags.deleted == 0) view = v;
            qozWindowClass* drawing = nullptr;
            if (view != nullptr && view->view != nullptr && WINDOW_CurDrawWinClass(&drawing) != 0 && drawing != nullptr) {
                host::Screen& screen = platform::screen();
                screen.present();
                int w = 0, h = 0;
                const std::vector<uint8_t> rgba = screen.grab(windowptr[drawing->WindowId]->contentRect(), w, h);
                for (const auto& [p, onSheet] : points) {
                    short x = 0, y = 0;
                    ViewClass* through = onSheet ? curDrawView : view->view;
                    if (through != nullptr) through->ModToWin(p, &x, &y);
                    std::printf("colours");
                    for (int dx = -2; dx <= 2; ++dx) {
                        const int px = x + dx;
                        if (px < 0 || px >= w || y < 0 || y >= h) {
                            std::printf(" -1 -1 -1");
                            continue;
                        }
                        const size_t i = (size_t(y) * size_t(w) + size_t(px)) * 4;
                        std::printf(" %d %d %d", rgba[i], rgba[i + 1], rgba[i + 2]);
                    }
                    std::printf("\n");
                }
            }
        });
    }
    if (playWindows && argc > 2) {
        static bool away = false;
        away = job == "play-windows-away";
        return playAndReport([] {
            printScreenWindows();
            if (away && PLATFORM_Hooks().windowSuspend != nullptr && PLATFORM_Hooks().windowResume != nullptr) {
                // Another program took the focus, then gave it back.
                PLATFORM_Hooks().windowSuspend();
                std::printf("away\n");
                printScreenWindows();
                PLATFORM_Hooks().windowResume();
                std::printf("back\n");
                printScreenWindows();
            }
        });
    }
    if (job == "crash") {
        addDrawing();
        WINDOW_SetFileChanged(1);
        CRASH_DocumentChanged();
        if (!CRASH_PrepareRecoveryCopy(true)) {
            std::printf("no recovery copy prepared\n");
            return finish(1);
        }
        std::fflush(stdout);
        // A fault as the program's own code would make it: a field of a
        // record that is not there (not the null pointer itself, which the
        // undefined-behaviour checker of the sanitizer build stops first).
        volatile std::uintptr_t address = 64;  // not known to the compiler, which would warn
        volatile int* nowhere = reinterpret_cast<volatile int*>(address);
        *nowhere = 1;
        return 3;
    }
    return finish(2);
}
