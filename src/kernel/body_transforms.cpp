// Moving, rotating, mirroring and scaling kernel bodies. A rigid motion is
// kept as the body's own transform; a mirror or a scaling rewrites the
// geometry (OCCT locations carry neither), with the attributes carried
// through the rewrite. A failure leaves the body as it was.
#include <BRepBuilderAPI_Transform.hxx>

#include <cmath>

#include "base/globals.h"
#include "kernel/occt_body.h"

namespace {

BODY* asBody(ENTITY* entity)
{
    return entity && entity->Kind() == KernelKind::Body ? static_cast<BODY*>(entity) : nullptr;
}

// Rewrites the body's geometry by a transform of its base (its own
// transform folded in), carrying the attributes to the rewritten shapes.
void rewrite(BODY* body, const gp_Trsf& t)
{
    BODY::Data& d = body->data();
    BRepBuilderAPI_Transform maker(d.base, t, Standard_True);
    if (!maker.IsDone())
        throw Standard_Failure("transform not done");
    KERNEL_StorePlaneCurves(maker.Shape());
    AttributeMap attributes =
        KERNEL_MapAttributes(body, [&](const TopoDS_Shape& sub) { return maker.ModifiedShape(sub); });
    KERNEL_ReplaceShape(body, maker.Shape(), std::move(attributes));
}

// Applies a transform to a body; 1 when applied, else 0 with the failure shown.
short applyTransform(ENTITY* entity, const gp_Trsf& t)
{
    BODY* body = asBody(entity);
    if (body == nullptr) {
        if (entity != nullptr && entity->Kind() == KernelKind::Point) {
            auto* point = static_cast<APOINT*>(entity);
            Pt3D p = point->Position();
            gp_Pnt q = gp_Pnt(p.x, p.y, p.z).Transformed(t);
            point->Position(Pt3D(q.X(), q.Y(), q.Z()));
            return 1;
        }
        return 0;
    }
    outcome result = KERNEL_Bracket([&] {
        BODY::Data& d = body->data();
        if (d.base.IsNull())
            return;
        bool rigid = !t.IsNegative() && std::abs(t.ScaleFactor() - 1.0) <= TopLoc_Location::ScalePrec();
        if (rigid) {
            d.trsf = t * d.trsf;
            return;
        }
        rewrite(body, t * d.trsf);
    });
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    return 1;
}

gp_Pnt pnt(const Pt3D& p) { return gp_Pnt(p.x, p.y, p.z); }

}  // namespace

short GEI_XForm(ENTITY* entity, const Matrix4& m)
{
    if (entity == nullptr)
        return 0;
    gp_Trsf t;
    if (m.Type() == MAT_TYPE_TRANSLATION) {
        t.SetTranslation(gp_Vec(m.m[3][0], m.m[3][1], m.m[3][2]));
        return applyTransform(entity, t);
    }
    // The first three rows as unit vectors (any scaling is dropped here:
    // GEI_Scale scales); a negative determinant makes it a reflection.
    double r[3][3];
    for (int i = 0; i < 3; i++) {
        double len = std::sqrt(m.m[i][0] * m.m[i][0] + m.m[i][1] * m.m[i][1] + m.m[i][2] * m.m[i][2]);
        if (len < 1e-14)
            return 0;
        for (int j = 0; j < 3; j++)
            r[i][j] = m.m[i][j] / len;
    }
    // OCCT takes rotations and reflections only: rows that are not at right
    // angles (a shear) are refused rather than passed on distorted.
    for (int i = 0; i < 3; i++)
        for (int j = i + 1; j < 3; j++)
            if (std::abs(r[i][0] * r[j][0] + r[i][1] * r[j][1] + r[i][2] * r[j][2]) > 1e-9) {
                ReportError(outcome{KERR_NOT_DONE, "the matrix is neither a rotation nor a reflection"}, nullptr,
                            nullptr);
                return 0;
            }
    outcome result = KERNEL_Bracket([&] {
        // Row vectors: x' = x r00 + y r10 + z r20 + t0.
        t.SetValues(r[0][0], r[1][0], r[2][0], m.m[3][0], r[0][1], r[1][1], r[2][1], m.m[3][1], r[0][2], r[1][2],
                    r[2][2], m.m[3][2]);
    });
    if (!result.ok()) {
        ReportError(result, nullptr, nullptr);
        return 0;
    }
    return applyTransform(entity, t);
}

short GEI_XFormEntity(EntData* entity, const Matrix4& matrix)
{
    ENTITY* kernelEntity = GEI_GetEntity(entity);
    if (kernelEntity == nullptr)
        return 0;
    uint8_t status = globals ? globals->statusDisplayEnabled : 0, abort = globals ? globals->kernelInterruptEnabled : 0;
    if (globals)
        globals->statusDisplayEnabled = globals->kernelInterruptEnabled = 0;
    short done = GEI_XForm(kernelEntity, matrix);
    if (globals) {
        globals->statusDisplayEnabled = status;
        globals->kernelInterruptEnabled = abort;
    }
    return done;
}

short GEI_EntityTranslate(ENTITY* entity, Pt3D vector)
{
    gp_Trsf t;
    t.SetTranslation(gp_Vec(vector.x, vector.y, vector.z));
    return entity ? applyTransform(entity, t) : 0;
}

short GEI_Translate(EntData* entity, const Pt3D& vector) { return GEI_EntityTranslate(GEI_GetEntity(entity), vector); }

short GEI_Rotate(EntData* entity, const Pt3D& point, const Pt3D& axis, double degrees)
{
    ENTITY* kernelEntity = GEI_GetEntity(entity);
    if (kernelEntity == nullptr)
        return 0;
    gp_Trsf t;
    outcome result = KERNEL_Bracket(
        [&] { t.SetRotation(gp_Ax1(pnt(point), gp_Dir(axis.x, axis.y, axis.z)), degrees * 0.017453292519943295); });
    if (!result.ok()) {
        ReportError(result, entity, nullptr);
        return 0;
    }
    return applyTransform(kernelEntity, t);
}

short GEI_Mirror(EntData* entity, const Pt3D& point, const Pt3D& normal, const Matrix4& fallback)
{
    ENTITY* kernelEntity = GEI_GetEntity(entity);
    if (kernelEntity == nullptr)
        return 0;
    if (std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z) < 1e-4)
        return GEI_XForm(kernelEntity, fallback);
    gp_Trsf t;
    t.SetMirror(gp_Ax2(pnt(point), gp_Dir(normal.x, normal.y, normal.z)));
    return applyTransform(kernelEntity, t);
}

short GEI_Scale(EntData* entity, const Matrix4& m)
{
    BODY* body = asBody(GEI_GetEntity(entity));
    if (body == nullptr)
        return 0;
    // A scaling that also turns (a drawing view's placing of its content on
    // the sheet: the view's turn, then the sheet's scale) has no scale
    // factors on its diagonal, which may even be 0; it goes whole, its rows'
    // lengths the factors.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            if (i != j && std::abs(m.m[i][j]) > 1e-12)
                return GEI_XFormEntityWhole(entity, m);
    Pt3D o = m.Origin();
    double s = m.Scale(), sy = m.m[1][1], sz = m.m[2][2];
    if (std::abs(s - sy) < 1e-6 && std::abs(sy - sz) < 1e-6 && std::abs(sz - s) < 1e-6) {
        gp_Trsf t;
        outcome result = KERNEL_Bracket([&] { t.SetScale(pnt(o), s); });
        return result.ok() ? applyTransform(body, t) : 0;
    }
    // Non-uniform: the body is scaled about the matrix origin into a new
    // spline body, which then replaces the entity's body with its ids.
    BODY* scaled = nullptr;
    if (!GEI_BodyScale(body, &scaled, o, s, sy, sz))
        return 0;
    return GEI_AssignBody(entity, scaled, 0);
}

short GEI_PushTransforms(EntData* entity)
{
    BODY* body = asBody(GEI_GetEntity(entity));
    if (body == nullptr)
        return 0;
    outcome result = KERNEL_Bracket([&] {
        BODY::Data& d = body->data();
        if (d.base.IsNull() || d.trsf.Form() == gp_Identity)
            return;
        rewrite(body, d.trsf);
    });
    return result.ok() ? 1 : 0;
}

short GEI_XFormEntityWhole(EntData* entity, const Matrix4& m)
{
    if (entity == nullptr || GEI_GetEntity(entity) == nullptr)
        return 0;
    // p · M = (p · D) · R + t: the row lengths D scale along the axes first,
    // the unit rows R turn (or reflect), the fourth row moves.
    double length[3];
    for (int i = 0; i < 3; i++) {
        length[i] = std::sqrt(m.m[i][0] * m.m[i][0] + m.m[i][1] * m.m[i][1] + m.m[i][2] * m.m[i][2]);
        if (!(length[i] > 1e-14))
            return 0;
    }
    const bool scaled = std::abs(length[0] - 1) > 1e-12 || std::abs(length[1] - 1) > 1e-12 || std::abs(length[2] - 1) > 1e-12;
    if (scaled) {
        Matrix4 s;
        s.m[0][0] = length[0], s.m[1][1] = length[1], s.m[2][2] = length[2];
        s.Type(MAT_TYPE_SCALING);
        s.Scale(length[0]);
        s.Origin(Pt3D(0, 0, 0));
        if (!GEI_Scale(entity, s))
            return 0;
    }
    bool turned = false;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            if (std::abs(m.m[i][j] / length[i] - (i == j ? 1.0 : 0.0)) > 1e-12)
                turned = true;
    Matrix4 r = m;
    r.Type(MAT_TYPE_GENERAL);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            r.m[i][j] = m.m[i][j] / length[i];
    if (turned)
        return GEI_XFormEntity(entity, r) ? 1 : 0;
    if (m.m[3][0] != 0 || m.m[3][1] != 0 || m.m[3][2] != 0)
        return GEI_Translate(entity, Pt3D(m.m[3][0], m.m[3][1], m.m[3][2])) ? 1 : 0;
    return 1;
}

short GEI_CopyEntityTransformed(const EntData* from, EntData* to, const Matrix4& m)
{
    if (to == nullptr)
        return 0;
    if (ENTITY* old = GEI_GetEntity(to)) {
        Delete(old);
        GEI_SetEntity(to, nullptr);
    }
    if (from == nullptr || GEI_GetEntity(from) == nullptr)
        return 0;
    GEI_CopyEntity(from, to, 0);
    if (GEI_GetEntity(to) == nullptr)
        return 0;
    if (GEI_XFormEntityWhole(to, m))
        return 1;
    if (ENTITY* body = GEI_GetEntity(to)) {
        Delete(body);
        GEI_SetEntity(to, nullptr);
    }
    return 0;
}
