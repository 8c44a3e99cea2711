/*
 * Puts together the layout description of the made-up level transmitter: a navigation tree,
 * followed by an application area with its views. The tree finds a view by its viewId, and a
 * control finds its value by its tag in the data set. The fixed views are literals, while the
 * curve view is generated because it repeats the same two fields for each point. View ids have to
 * stay in step with the View enum, and tags with CompleteDataSet.
 */
#include "testbench/showcase/Showcase.h"

namespace testbench::showcase {
namespace {

// Each assignedApplicationViewId must be the viewId of a view below. Views 4 to 6 have no entry,
// since they are the tabs of view 3.
constexpr const wchar_t* Navigation = LR"(
<NavigationArea>
  <Entry label='Level transmitter' assignedApplicationViewId='1' tag='general'>
    <Entry label='Measuring' assignedApplicationViewId='2' tag='measuring'>
      <Entry label='Tank curve' assignedApplicationViewId='8' tag='curve'/>
    </Entry>
    <Entry label='Device' assignedApplicationViewId='3' tag='device'/>
    <Entry label='Value states' assignedApplicationViewId='7' tag='states'/>
  </Entry>
  <Entry label='About' assignedApplicationViewId='9' tag='about'/>
</NavigationArea>)";

// The values in the data set fit these limits: 'LT-4711' takes 7 of the 8 characters of the tag,
// and the speed '100' is the tag of the third choice. The buttons carry an actionId in place of a
// tag, as they have no value.
constexpr const wchar_t* GeneralView = LR"(
<GenericView viewId='1' layoutManager='SingleColumnLayout' helpContextId='100'>
  <FdtCaptionControl controlId='1' label='Identification'/>
  <FdtPackedAsciiControl controlId='2' label='Tag' tag='tag' stringLength='8'/>
  <FdtTextControl controlId='3' label='Description' tag='description' stringLength='20' autoSize='1'/>
  <FdtTextControl controlId='4' label='Serial number' tag='serial' enabled='0'/>
  <FdtCaptionControl controlId='5' label='Network'/>
  <FdtIPAddressControl controlId='6' label='IP address' tag='address'/>
  <FdtComboBoxControl controlId='7' label='Link speed' tag='speed' unit='Mbit/s'>
    <Choice caption='Automatic' tag='0'/><Choice caption='10' tag='10'/><Choice caption='100' tag='100'/>
  </FdtComboBoxControl>
  <FdtStaticTextControl controlId='8' label='A new address takes effect when the device restarts.'/>
  <FdtButtonControl controlId='9' label='Apply now' actionId='2' groupType='1' tooltip='Stores the edits.'/>
  <FdtButtonControl controlId='10' label='Hide the tree' actionId='10' groupType='1'/>
</GenericView>)";

// The order of the elements matters: each control with column='1' and newRow='0' comes right after
// its partner on the left. That pairs Range with Signal, Offset with Damping and Tank height with
// Echo mask, so a new control on the left must not split a pair.
constexpr const wchar_t* MeasuringView = LR"(
<GenericView viewId='2' layoutManager='DoubleColumnLayout' verticalDivider='1' autoSizeLables='1'>
  <FdtCaptionControl controlId='1' label='Range'><OverwriteSize controlWidth='250'/></FdtCaptionControl>
  <FdtCaptionControl controlId='2' label='Signal'>
    <OverwriteSize controlWidth='250'/><Location column='1' newRow='0'/>
  </FdtCaptionControl>
  <FdtTextControl controlId='3' label='Offset' tag='offset' unit='mm'><OverwriteSize controlWidth='80'/></FdtTextControl>
  <FdtTextControl controlId='4' label='Damping' tag='damping' unit='s'>
    <OverwriteSize controlWidth='80'/><Location column='1' newRow='0'/>
  </FdtTextControl>
  <FdtTextControl controlId='5' label='Tank height' tag='height' unit='mm'>
    <OverwriteSize controlWidth='80'/>
  </FdtTextControl>
  <FdtTextControl controlId='6' label='Echo mask' tag='echoMask' unit='binary'>
    <OverwriteSize controlWidth='80'/><Location column='1' newRow='0'/>
  </FdtTextControl>
</GenericView>)";

// Control ids start again at 1 in each tab. The alarm value 5 is 1 + 4, so it stands for 'Level
// too low' and 'Echo lost'; 24 is 8 + 16, two bits under one label, and all four together give the
// maximum of 31. Attributes keep to single quotes, because a double quote right after the bracket
// in '(22 mA)' would end the raw string.
constexpr const wchar_t* DeviceView = LR"(
<TabbedContainer viewId='3'>
  <GenericView viewId='4' label='Outputs' layoutManager='SingleColumnLayout'>
    <FdtOptionControl controlId='1' label='Current on failure' tag='failSafe'>
      <Choice caption='Low (3.6 mA)' tag='low'/>
      <Choice caption='High (22 mA)' tag='high'/>
      <Choice caption='Hold the last value' tag='hold'/>
    </FdtOptionControl>
    <FdtComboBoxControl controlId='2' label='Output variable' tag='variable'/>
  </GenericView>
  <GenericView viewId='5' label='Alarms' layoutManager='SingleColumnLayout'>
    <FdtBitEnumeratedControl controlId='1' label='Report' tag='alarms'>
      <BitEnumerator value='1' label='Level too low' tooltip='Below the lower limit'/>
      <BitEnumerator value='2' label='Level too high' tooltip='Above the upper limit'/>
      <BitEnumerator value='4' label='Echo lost'/>
      <BitEnumerator value='24' label='Temperature out of range'/>
    </FdtBitEnumeratedControl>
  </GenericView>
  <GenericView viewId='6' label='Service' layoutManager='SingleColumnLayout'>
    <FdtTextControl controlId='1' tag='service' unit='days'
                    label='Time until the next service, counted from the day of the last calibration'>
      <OverwriteLabelLines labelLines='3'/>
    </FdtTextControl>
    <FdtButtonControl controlId='2' label='Restart' enabled='0'/>
  </GenericView>
</TabbedContainer>)";

// Nothing here sets the states. They come from the attributes of the same tags in the data set,
// such as modified='1', available='0' or visible='0', and so do the units.
constexpr const wchar_t* StatesView = LR"(
<GenericView viewId='7' layoutManager='SingleColumnLayout'>
  <FdtTextControl controlId='1' label='Normal' tag='normal'/>
  <FdtTextControl controlId='2' label='Modified' tag='modified'/>
  <FdtTextControl controlId='3' label='Read periodically' tag='refreshing'/>
  <FdtTextControl controlId='4' label='Not available' tag='notAvailable'/>
  <FdtTextControl controlId='5' label='Refused by the device' tag='refused'/>
  <FdtIPAddressControl controlId='6' label='Disabled' tag='gateway'/>
  <FdtTextControl controlId='7' label='Hidden' tag='hidden'/>
</GenericView>)";

// Places its controls by x and y. The picture spans x from 16 to 80, so the texts at 96 leave a
// gap of 16.
constexpr const wchar_t* AboutView = LR"(
<GenericView viewId='9' layoutManager='DummyLayout'>
  <FdtImageControl controlId='1' resourceId='113' width='64' height='64' tag='picture'>
    <Location x='16' y='16'/>
  </FdtImageControl>
  <FdtCaptionControl controlId='2' label='Level transmitter'>
    <OverwriteSize controlWidth='280'/><Location x='96' y='16'/>
  </FdtCaptionControl>
  <FdtStaticTextControl controlId='3' label='This device is made up. It shows every control and layout of the page.'>
    <OverwriteSize controlWidth='280' controlHeight='40'/><Location x='96' y='44'/>
  </FdtStaticTextControl>
</GenericView>)";

// Too long for any window, so that it scrolls.
std::wstring CurveView()
{
    std::wstring view = L"<GenericView viewId='8' layoutManager='SingleColumnLayout' autoSizeLables='1'>";
    // Runs to the same CurvePoints as the data set, so that each field finds its value.
    for (int point = 1; point <= CurvePoints; ++point) {
        // Point 3 gives the label 'Level 3' with a blank and the tag 'Level3' without one, as
        // CurveValue spells it. Both fields of a point share its number as groupType.
        const auto field = [number = std::to_wstring(point)](const std::wstring& name, const std::wstring& unit) {
            return L"<FdtTextControl label='" + name + L' ' + number + L"' tag='" + name + number + L"' unit='" + unit +
                   L"' groupType='" + number + L"'><OverwriteSize controlWidth='70'/></FdtTextControl>";
        };
        view += field(L"Level", L"mm") + field(L"Volume", L"litres");
    }
    return view + L"</GenericView>";
}

} // namespace

std::wstring LayoutDescription()
{
    // Starting from a std::wstring makes each + append to a string; two literals or pointers can't
    // be added.
    return std::wstring(L"<UILayoutDescription>") + Navigation + L"<ApplicationArea enableIconTooltip='1'>" +
           GeneralView + MeasuringView + DeviceView + StatesView + CurveView() + AboutView +
           L"</ApplicationArea></UILayoutDescription>";
}

} // namespace testbench::showcase
