// Material library entries: one ".kxm" spec file of the materials folder,
// whose category and name live in its "Material" section, and the
// database of the materials folder.
#pragma once

#include "render/render_spec.h"
#include "render/render_spec_db.h"

class qozRenderMaterial;

// The materials folder and the info section of a material spec file.
inline constexpr int RENSPEC_MaterialsFolder = 11;
inline constexpr const char* RENSPEC_MaterialSection = "Material";

class qozMaterialSpec : public qozRenderSpec {
public:
    explicit qozMaterialSpec(const char* specFile);
    qozMaterialSpec(const qozMaterialSpec& other) = default;
    qozMaterialSpec& operator=(const qozMaterialSpec& other) = default;
    ~qozMaterialSpec() override = default;

    // Gives one entity a material made from this entry; 1 when done.
    short Apply(EntData* ent) override;
    int Apply(SelectClass* selection, qozRenderSpec* spec) override;
    virtual int Apply(SelectClass* selection, qozMaterialSpec* spec);
    // The preview scene's object material (the preview renderer's): 0 so far.
    virtual short _InitPrevMaterial(qozRenderMaterial& material);
};

class qozRenderMaterialDB : public qozRenderSpecDB {
public:
    explicit qozRenderMaterialDB(short load);
    ~qozRenderMaterialDB() override;
    qozRenderSpec* AllocSpec(const char* path) override;
};
