// Utilities of solids that other folders call: the faceting tolerances of
// an entity's resolution, faceting, queries on a solid's body, drawing one
// of its faces or edges, the transfer of part data between solids,
// including the step that finishes every new feature, and the frame that a
// feature pattern's sample keeps.
#pragma once

class EntData;
class SolidClass;
class qozBitField;
struct Pt3D;

// The five faceting tolerances (grid aspect ratio, surface tolerance,
// normal tolerance in degrees, maximum edge length, and a spare 0) of the
// entity's resolution level, and whether it asks for precise facets; 1. The
// edge length is limited only for precise facets.
short SOLIDU_GetValues(EntData* entity, double* tolerances, short* precise);
// Facets the entity's body with the tolerances; 1 done, 0 failed.
short SOLIDU_CalcFacets(EntData* entity, double* tolerances, short mode, short precise);
short SOLIDU_CalcFacets(EntData* entity, double* tolerances, short mode, long& count, short precise);
// A plain solid made from a mesh entity's facets, handed out at once (the
// caller owns it even when the conversion fails); the solid's Regen result
// on success, else 0.
short SOLIDU_MeshToSolid(EntData* mesh, SolidClass** solid);
// A mesh entity (not in any list) made from the facets of a solid or
// free-form surface; 0 and no mesh for an entity without facets or when the
// mesh's arrays cannot be had.
short SolidToFacets(EntData* entity, EntData** mesh);
// The point of the body closest to `point`, with its face id and parameters.
short SOLIDU_FindClosestPoint(SolidClass* solid, Pt3D point, Pt3D* closest, double* u, double* v, long* faceId);
// 1 when the body is closed; its volume into *volume when given.
short SOLIDU_ClosedVolume(const EntData* entity, double* volume);
// The face or edge of that id drawn highlighted.
void SOLIDU_DisplayId(EntData* entity, long id);
// The kernel body drawn directly; 1.
short SOLIDU_DisplayEntity(EntData* entity);
// Layer and pen.
void SOLIDU_CopyFont(SolidClass* from, SolidClass* to);
// Part data between the parts' containers: bits 1 the part name, 2 the
// material, 4 the density, 8 the render properties. The target's container
// is made when missing; nothing without associative history or a source
// container. 0.
short SOLIDU_CopyPartData(const EntData* from, EntData* to, unsigned bits);
// Finishes a feature made on `parent`: its part's container made and
// rebuilt, the parent's layer and pen (and, without associative history,
// render properties and decals); 1. A container made here takes the
// chain's last body as it is made; one that exists is rebuilt unless
// `featureRebuilt` says the feature was rebuilt just now, which refreshed
// the container already (or marked it due).
short SOLIDU_PushDownLinksFonts(EntData* parent, SolidClass* feature, bool featureRebuilt = false);

// Makes the solid (a sphere of its radius in value 1) a feature pattern's
// sample (sub-kind 248) that keeps a frame: after its centre, its
// definition points are the ends of the model's X, Y and Z axes, at its
// radius from the centre, so that every transform of the sample, a mirror
// or a scaling too, carries the frame with it.
void SOLIDU_MakeSample(SolidClass* sphere);
// The frame a sample keeps: where its transforms took its centre and the
// model's unit axes (left-handed after a mirror, longer or shorter after a
// scaling). False for an entity that is no sample with a frame.
bool SOLIDU_SampleFrame(EntData* sample, Pt3D* origin, Pt3D axes[3]);
