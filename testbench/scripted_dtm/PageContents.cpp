/*
 * Supplies pages as pairs of a layout and a data set, both XML text. A control in the layout finds
 * its value through the tag that it shares with a ControlData entry. The showcase brings its own
 * pair, while the other three pages share one column layout and one data set and differ only in
 * title and leading fields.
 */
#include "testbench/scripted_dtm/PageContents.h"

#include "testbench/showcase/Showcase.h"

namespace testbench {
namespace {

// Holds the tags of all three device pages, so each page leaves some entries unused. A field with
// a new tag needs an entry here.
constexpr wchar_t DataSet[] = LR"(
<ViewData>
  <ControlData tag='deviceTag' value='FT-101' enabled='0' modified='0'/>
  <ControlData tag='deviceAddress' value='5' enabled='1' modified='0'>
    <Validator type='numericRange' min='0' max='125'/>
  </ControlData>
  <ControlData tag='deviceName' value='ZB9021 PROFIBUS Gateway DTM' enabled='0' modified='0'/>
  <ControlData tag='deviceManufacturerId' value='TIREL S.A.' enabled='0' modified='0'/>
  <ControlData tag='IPAddress' value='127.0.0.1' enabled='1' modified='0'/>
  <ControlData tag='PortNumber' value='1234' enabled='1' modified='0'/>
  <ControlData tag='IPAddressPrimary' value='127.0.0.2' enabled='1' modified='0'/>
  <ControlData tag='IPAddressSecondary' value='127.0.0.3' enabled='1' modified='0'/>
</ViewData>)";

// Control ids have to stay distinct within a page: 1 to 3 here, 4 and 5 in HeadFields, 6 and 7 for
// the fields that OneColumnPage appends.
constexpr wchar_t ControllerFields[] = LR"(
<FdtTextControl controlId='1' label='Tag' enabled = '0' tag='deviceTag' stringLength='50' />
<FdtIPAddressControl controlId='2' label='Controller IP Address' tag='IPAddress' />
<FdtTextControl controlId='3' label='Port' enabled = '1' tag='PortNumber' stringLength='20' />)";

constexpr wchar_t HeadFields[] = LR"(
<FdtIPAddressControl controlId='4' label='Device IP Address A' tag='IPAddressPrimary' />
<FdtIPAddressControl controlId='5' label='Device IP Address B' tag='IPAddressSecondary' />)";

// The arguments go into single-quoted attributes unescaped, so they must not contain an
// apostrophe, an ampersand or a less-than sign.
std::wstring WideField(const std::wstring& id, const std::wstring& label, const std::wstring& tag)
{
    return L"<FdtTextControl controlId='" + id + L"' label='" + label + L"' tag='" + tag +
           L"'><OverwriteSize controlWidth='200' /></FdtTextControl>";
}

PageContents OneColumnPage(const std::wstring& title, const std::wstring& fields)
{
    // The Parameters entry opens the view through the number 1, which must equal the viewId below.
    // The title entry refers to 0, a number that no view in this layout has.
    return {L"<UILayoutDescription><NavigationArea hide='1'><Entry label='" + title +
                L"' assignedApplicationViewId='0'><Entry label='Parameters' assignedApplicationViewId='1' /></Entry>"
                L"</NavigationArea><ApplicationArea><GenericView viewId='1' layoutManager='SingleColumnLayout'>" +
                fields + WideField(L"6", L"Device Id", L"deviceName") +
                WideField(L"7", L"Manufacturer", L"deviceManufacturerId") +
                L"</GenericView></ApplicationArea></UILayoutDescription>",
            DataSet};
}

} // namespace

PageContents ShowcasePage()
{
    return {showcase::LayoutDescription(), showcase::CompleteDataSet()};
}

PageContents ProfibusHeadPage()
{
    return OneColumnPage(L"ZB9021 PROFIBUS",
                         WideField(L"1", L"Tag", L"deviceTag") + WideField(L"2", L"Address", L"deviceAddress"));
}

PageContents ProfinetHeadPage()
{
    // One side has to be a wstring, because two character arrays can't be joined with a plus.
    return OneColumnPage(L"Vormo Hart", std::wstring(ControllerFields) + HeadFields);
}

PageContents ProfibusMasterPage()
{
    return OneColumnPage(L"Vormo PROFIBUS", ControllerFields);
}

} // namespace testbench
