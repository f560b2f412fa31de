// The entry points through which the rest of Kestro reaches render
// properties: giving materials to objects and faces, finding them again
// (through feature parents too), copying them with their objects, the
// decals of an object's materials, the default material file, saving a
// material into the user library, and the document render settings of the
// active document.
#pragma once

#include <string>
#include <vector>

class EntData;
class qozRenderProps;
class qozModelRenderProps;
class qozRenderMaterial;
class qozMaterialSpec;
class qozShaderTxSpace;
class qozShaderBGround;
class qozShaderFGround;
class qozShaderRefl;
class qozShaderLight;
class qozLwEnvMap;
class qozBackgroundSpec;
class qozForegroundSpec;
class qozEnvMapSpec;
class SunLightRenderProperties;
class WireframeGeometryRenderProperties;

// Gives the owner its main material: the entry's when it is a valid one,
// else the owner's main material goes. 1 when something was attached or
// removed; `out` gets the render properties.
short RENU_SetEntMaterial(EntData* owner, const qozMaterialSpec& spec, qozRenderProps** out);
short RENU_SetEntMaterial(EntData* owner, const qozRenderMaterial& material, qozRenderProps** out);
// Takes the material (null removes the main material).
short renu_SetEntMaterial(EntData* owner, qozRenderMaterial* material, qozRenderProps** out);
// RENU_SetEntMaterial recorded in the undo command the caller has open:
// the main properties as they stood, or the new ones as added.
short RENU_SetEntMaterialForUndo(EntData* owner, const qozMaterialSpec& spec, qozRenderProps** out);
// The material of "DefaultKXMFile" (RENU_DefaultMaterialFile), recorded for
// undo when `undo` is set.
short RENU_CreateDefaultMaterialForObject(EntData* owner, qozRenderProps** out, short undo = 0);

// The entity's live render properties, then those of its feature parents;
// render properties themselves give only themselves.
void _SearchRenProps(EntData* entity, std::vector<qozRenderProps*>& list);
void RENU_GetEntRenderProps(EntData* entity, std::vector<qozRenderProps*>& list);
// 1 with the first render properties of the search whose material applies
// to the whole entity; each given output set (null when none).
short RENU_GetEntMainRenderProps(EntData* entity, qozRenderProps** props, qozRenderMaterial** material,
                                 qozShaderTxSpace** space);

// Solids, freeform surfaces, meshes and groups.
short ValidCopyType(const EntData* entity);
// The source's main material and render flags onto the target (history
// containers stand for solids when associativity is on).
short RENU_CopyRenderProps(EntData* source, EntData* target, short undo);
// The target's face materials replaced by copies of the source's; always 0.
short RENU_CopyFaceRenderProps(EntData* source, EntData* target, short undo);
// The entity's decals given to the materials of their faces (the main one
// for an unmapped face), those with a material of their own last; 1.
short RENU_LoadMaterialDecals(EntData* entity, qozRenderMaterial& main);

// Makes sure an object shows the environment map: a selected surface or
// mesh, or a solid (its history container with associativity), without a
// main material gets the default one; 1 when it has one now. A group: each
// member, and 1.
short RENU_SetUseEnvironmentMapFlag(EntData* entity);
short RENU_SetUseEnvironmentMapFlagForSingleObject(EntData* entity);

// "DefaultKXMFile" of the user render settings: a bare name in the
// materials folder or a path; "" when empty or not found.
std::string RENU_DefaultMaterialFile(char* buffer = nullptr, unsigned length = 0);
// The file a library material of the category and name is saved as: the
// two joined with ".kxm" in the materials folder. Empty, with the reason,
// for a name that would leave the folder or a folder without a directory.
std::string RENU_LibraryMaterialPath(const std::string& category, const std::string& name, std::string* reason);
// Saves the material as a user entry of the library; 0 with a message
// when the path is refused, the file holds another entry, or the write
// fails.
short RENU_AddMaterialToLib(qozRenderMaterial& material, const std::string& category, const std::string& name);
// Asks for the category and the name (the add-to-library dialog) and saves
// the material under them as above, adding it to the library browser's
// user materials; the dialog's answer, or 0 when the save did not happen.
short RENU_AddMaterialToLibDlg(qozRenderMaterial& material);

// Edits the material of an object in the material editor: its main
// material (for a solid, that of the last solid of its history, on its
// history container when it has one), or the material of the render
// properties given. The object editing dialog is disabled meanwhile. 1 when
// the edit was confirmed: the object editing dialog shows it, the render
// properties are marked edited and the document changed. The emulated
// edition hands the edit to the render service.
short RENU_EditMaterialDlg(EntData* entity);

// The active document's render settings: the first live one in the list,
// made and appended when `create` is set and there is none.
qozModelRenderProps* _FindModelRenProps(short create);
qozShaderBGround* RENU_GetBackground(short create);
short RENU_SetBackground(qozShaderBGround* shader, short undo);
qozShaderFGround* RENU_GetForeground();
short RENU_SetForeground(qozShaderFGround* shader, short undo);
qozLwEnvMap* RENU_GetLwEnvMap(short create);
short RENU_SetLwEnvMap(qozLwEnvMap* map, short undo);
qozShaderRefl* RENU_GetLwEnvMapReflectance();
short RENU_SetLwEnvMapReflectance(qozShaderRefl* shader, short undo);
SunLightRenderProperties* RENU_GetSunLightRenderProperties(short create);
short RENU_SetSunLightRenderProperties(SunLightRenderProperties* sun, short undo);
WireframeGeometryRenderProperties* RENU_GetWireframeGeometryRenderProperties(short create);
short RENU_SetWireframeGeometryRenderProperties(WireframeGeometryRenderProperties* wireframe, short undo);
qozShaderLight* RENU_GetSunShader();
short RENU_SetSunShader(qozShaderLight* sun);
short RENU_CreateSunAndToneShader();
short RENU_DestroyToneList();
short RENU_SetIsDefaultBackground(short on);
short RENU_GetIsDefaultBackground();
// The same members from a library entry. The background or foreground is
// the shader its spec file describes; a null or none entry removes it. The
// environment map is switched on and stored (0 for a null or none entry or
// one whose file describes no map), and the user is asked whether it is
// the background too. 1 when everything asked for was stored.
short RENU_SetBackground(qozBackgroundSpec* spec, short undo);
short RENU_SetForeground(qozForegroundSpec* spec, short undo);
short RENU_SetLwEnvMap(qozEnvMapSpec* spec, short undo);
