// OCCT's side of the IGES orientation tests.
#include "iges_occt_fixtures.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_Static.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>

namespace iges_occt {

namespace {

// The translators' unit settings are the process's: each use sets its own
// and puts the previous one back.
class InchSession {
public:
    // Both settings are saved, although only the unit is changed here, because writeDrilledBlock
    // sets the BRep mode later while its session is alive.
    InchSession() : m_unit(Interface_Static::CVal("xstep.cascade.unit")), m_mode(Interface_Static::IVal("write.iges.brep.mode"))
    {
        IGESControl_Controller::Init();
        Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    }
    // Running as a destructor, this puts the settings back on the early returns of a failed write
    // or read too.
    ~InchSession()
    {
        Interface_Static::SetCVal("xstep.cascade.unit", m_unit.c_str());
        Interface_Static::SetIVal("write.iges.brep.mode", m_mode);
    }

private:
    std::string m_unit;
    int m_mode;
};

}  // namespace

double writeDrilledBlock(const std::string& path, bool msbo, bool millimetres)
{
    InchSession session;
    // OCCT's bare writer takes the shape in millimetres, whatever the
    // session's unit, and writes it in the file's inches.
    constexpr double inch = 25.4;
    // In inches the 4-unit side becomes 101.6 mm; with `millimetres` it stays 4 mm, about 0.157
    // inch.
    const double mm = millimetres ? 1.0 : inch;
    // The cylinder runs from z = -1 to 3 and so passes both faces of the 2-thick block, which
    // keeps its ends off the block's faces. The volume is 24 - 2 * pi * 0.25, about 22.43 in the
    // block's own units.
    const TopoDS_Shape block =
        BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(4 * mm, 3 * mm, 2 * mm).Shape(),
                        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(2 * mm, 1.5 * mm, -mm), gp::DZ()), 0.5 * mm, 4 * mm)
                            .Shape())
            .Shape();
    Interface_Static::SetIVal("write.iges.brep.mode", msbo ? 1 : 0);
    IGESControl_Writer writer("INCH", msbo ? 1 : 0);
    if (!writer.AddShape(block)) return -1;
    writer.ComputeModel();
    if (!writer.Write(path.c_str())) return -1;
    GProp_GProps props;
    BRepGProp::VolumeProperties(block, props);
    // The volume is measured on the shape in memory, not read back from the file, and is turned
    // from cubic millimetres into cubic inches.
    return props.Mass() / (inch * inch * inch);
}

BareRead bareRead(const std::string& path)
{
    InchSession session;
    BareRead out;
    IGESControl_Reader reader;
    // On a failed read `valid` and `closed` keep their initial true, so a caller must look at
    // `read` and `solids` first.
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return out;
    out.read = true;
    reader.TransferRoots();
    // OCCT numbers the shapes from 1. The explorer finds solids nested inside compounds, and
    // surfaces that form no solid add nothing to the count.
    for (int i = 1; i <= reader.NbShapes(); ++i)
        for (TopExp_Explorer e(reader.Shape(i), TopAbs_SOLID); e.More(); e.Next()) {
            ++out.solids;
            out.valid = out.valid && BRepCheck_Analyzer(e.Current()).IsValid();
            for (TopExp_Explorer s(e.Current(), TopAbs_SHELL); s.More(); s.Next())
                out.closed = out.closed && BRep_Tool::IsClosed(s.Current());
            // VolumeProperties adds to what the object already holds, so each solid needs a fresh
            // one.
            GProp_GProps props;
            BRepGProp::VolumeProperties(e.Current(), props);
            // The sign is kept, since an inside-out solid has negative mass; solids of opposite
            // orientation therefore cancel in the sum.
            out.signedVolume += props.Mass();
        }
    return out;
}

}  // namespace iges_occt
