// The render material of line and area lights: the default light material
// ("LightDefault.kxm" of the photorender materials folder) in the light's
// colour, glowing on both sides and taking no part in shadows, so that the
// emitting geometry shows in renders.
#pragma once

class LightClass;
class qozRenderProps;

// The material's file name in the materials folder.
inline constexpr const char* LightMaterialFile = "LightDefault.kxm";

// The material of the properties follows the entity colour; the properties
// become double-sided and neither cast nor receive shadows (the backdrop
// flag is left alone). The result of the material's use-entity-colour
// setting; 0 without properties or material.
short REN2_SetLightMaterialDefaults(qozRenderProps* properties);

// Render properties of the default light material in the light's colour,
// linked below the light (kind 87) and inserted into the document; their
// addition is recorded in the open undo command when `record` is set. Null
// when no properties could be made.
qozRenderProps* LIGHT_AddDefaultMaterial(LightClass* light, bool record);
