// The render material of line and area lights: the default light material
// ("LightDefault.kxm" of the photorender materials folder, LightMaterialFile)
// in the light's colour, glowing on both sides and taking no part in
// shadows (REN2_SetLightMaterialDefaults), so that the emitting geometry
// shows in renders.
#pragma once

class LightClass;
class qozRenderProps;

// Render properties of the default light material, in the light's colour
// when `coloured` is set (a render colours only its own copy), linked below
// the light (kind 87) and inserted into the document; their addition is
// recorded in the open undo command when `record` is set. Null when no
// properties could be made.
qozRenderProps* LIGHT_AddDefaultMaterial(LightClass* light, bool record, bool coloured = true);
