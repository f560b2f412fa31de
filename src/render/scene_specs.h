// The library entries of a render's scene: a background, a foreground and
// an environment map, each a render library entry whose spec file describes
// the item; applying one makes its item the document's. (Their previews are
// built by the preview renderer.)
#pragma once

#include "render/render_spec.h"

class IniFile;
class qozLwEnvMap;

class qozBackgroundSpec : public qozRenderSpec {
public:
    explicit qozBackgroundSpec(const char* path);
    // The entry's background becomes the document's (the none entry
    // removes it), no longer the default one; the entity is not used.
    short Apply(EntData* ent) override;
    // A background is the document's, not an object's: nothing, 0.
    int Apply(SelectClass* selection, qozRenderSpec* spec) override;
};

class qozForegroundSpec : public qozRenderSpec {
public:
    explicit qozForegroundSpec(const char* path);
    short Apply(EntData* ent) override;
    int Apply(SelectClass* selection, qozRenderSpec* spec) override;
};

class qozEnvMapSpec : public qozRenderSpec {
public:
    // The entry's preview is rendered inside its map.
    explicit qozEnvMapSpec(const char* path);
    // The entity (when given) shows the environment; the entry's map
    // becomes the document's.
    short Apply(EntData* ent) override;
    int Apply(SelectClass* selection, qozRenderSpec* spec) override;
    // Fills the map from the entry's spec file: 1 when the file describes
    // one.
    virtual short InitLwEnvMap(IniFile& file, qozLwEnvMap& map);
};
