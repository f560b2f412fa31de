// The fixture of the base services' tests: fresh preferences, a small
// strings table with the unit texts and the evaluator's error title, and a
// message box that records what it was asked to show. HOME and the XDG
// folders point into a temporary folder, so that files the services save (the
// user's macros) never reach the real user's folder.
#pragma once

#include "base/app_folders.h"
#include "base/international_strings.h"
#include "base/prefs.h"
#include "base/upcalls.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kestro_test {

struct ShownMessage {
    std::string text, title;
    short flags = 0;
};

inline std::vector<ShownMessage>& shownMessages()
{
    static std::vector<ShownMessage> messages;
    return messages;
}

inline short recordMessage(const char* text, const char* title, short flags)
{
    shownMessages().push_back({text ? text : "", title ? title : "", flags});
    return 1;
}

inline const std::map<unsigned, std::string>& testStrings()
{
    static const std::map<unsigned, std::string> strings = {
        {4074, "Feet and Inches"}, {4075, "ft-in"},    {4076, "Feet"},       {4077, "ft"},
        {4078, "Inches"},          {4079, "in"},       {4080, "Meters"},     {4081, "m"},
        {4082, "Decimeters"},      {4083, "dm"},       {4084, "Centimeters"}, {4085, "cm"},
        {4086, "Millimeters"},     {4087, "mm"},       {4088, "Points"},     {4089, "pt"},
        {4090, "lb ft^2"},         {4091, "lb in^2"},  {4092, "kg m^2"},     {4093, "kg dm^2"},
        {4094, "kg cm^2"},         {4095, "kg mm^2"},  {4096, "lb/ft^3"},    {4097, "lb/in^3"},
        {4098, "kg/m^3"},          {4099, "kg/dm^3"},  {4100, "kg/cm^3"},    {4101, "kg/mm^3"},
        {4102, "ft^3"},            {4103, "in^3"},     {4104, "m^3"},        {4105, "dm^3"},
        {4106, "cm^3"},            {4107, "mm^3"},     {4108, "yd"},         {5393, "Expression error"},
    };
    return strings;
}

class BaseServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FILE_ResetFolderState();  // user files resolve inside this test's home
        m_prefs = std::make_unique<UserPrefs>();
        prefs = m_prefs.get();
        std::vector<std::string> texts(5393);
        for (const auto& [id, text] : testStrings()) texts[id - 1] = text;
        m_strings = std::make_unique<InternationalString>(std::move(texts));
        SS = m_strings.get();
        shownMessages().clear();
        BASE_Upcalls().messageBox = recordMessage;
    }

    void TearDown() override
    {
        BASE_Upcalls().messageBox = nullptr;
        BASE_Upcalls().documentVariable = nullptr;
        SS = nullptr;
        prefs = nullptr;
        FILE_ResetFolderState();
    }

    void setDocumentUnit(short unit) { prefs->unitGroup->UnitType = unit; }
    void setCommaAsDecimal(bool on) { prefs->localGroup->CommaAsDecimal = on ? 1 : 0; }
    void setDecimals(short digits) { prefs->unitGroup->DisplayDecimalDigits = digits; }

    testing_support::TempHome m_home;

private:
    std::unique_ptr<UserPrefs> m_prefs;
    std::unique_ptr<InternationalString> m_strings;
};

}  // namespace kestro_test
