/*
 * Builds the data set of the made-up level transmitter: a fixed list of ControlData elements, then
 * a Level and a Volume value for each curve point, all inside one ViewData root. The tags tie the
 * values to the controls of the layout description, so a tag renamed here has to be renamed there
 * too.
 */
#include "testbench/showcase/Showcase.h"

namespace testbench::showcase {
namespace {

// With 30 points the levels run from 100 to 3000, which is the value of the tag 'height'.
constexpr int CurveStep = 100;

// A fragment without a root; CompleteDataSet puts the ViewData element around it. The choices of
// 'variable' stand here because its combo box in the layout lists none, while those of 'speed' and
// 'failSafe' stand in the layout.
constexpr const wchar_t* Parameters = LR"(
<ControlData tag='tag' value='LT-4711' tooltip='Up to eight capitals, digits and signs'/>
<ControlData tag='description' value='Rain water tank'/>
<ControlData tag='serial' value='0815-2207'/>
<ControlData tag='address' value='127.0.0.1'/>
<ControlData tag='speed' value='100'/>

<ControlData tag='offset' value='-25'><Validator type='numericRange' min='-500' max='500' step='5'/></ControlData>
<ControlData tag='height' value='3000' valueType='EUInt16'><Validator type='numericRange' max='20000'/></ControlData>
<ControlData tag='damping' value='2.5'><Validator type='numericRange_double' min='0.5' max='60'/></ControlData>
<ControlData tag='echoMask' value='101' editFormat='%b'><Validator type='numericRange' min='0' max='1111'/></ControlData>

<ControlData tag='failSafe' value='high'/>
<ControlData tag='variable' value='volume'>
  <ChoiceCollection>
    <Choice caption='Level' tag='level'/><Choice caption='Distance' tag='distance'/><Choice caption='Volume' tag='volume'/>
  </ChoiceCollection>
</ControlData>
<ControlData tag='alarms' value='5'><Validator type='numericRange' min='1' max='31'/></ControlData>
<ControlData tag='service' value='365'/>

<ControlData tag='normal' value='12.0' unit='mA'/>
<ControlData tag='modified' value='16.4' unit='mA' modified='1'/>
<ControlData tag='refreshing' value='1520' unit='mm' refreshing='1' enabled='0'/>
<ControlData tag='notAvailable' value='' available='0' enabled='0'/>
<ControlData tag='refused' value='9000' unit='mm' semanticError='The limit is above the top of the tank.'/>
<ControlData tag='gateway' value='127.0.0.254' enabled='0'/>
<ControlData tag='hidden' value='Nobody sees this' visible='0'/>)";

// Level, 3 and 300 give tag='Level3' value='300'. The name goes in unescaped, so it must hold no
// quote or markup character.
std::wstring CurveValue(const std::wstring& name, int point, int value)
{
    return L"<ControlData tag='" + name + std::to_wstring(point) + L"' value='" + std::to_wstring(value) + L"'/>";
}

} // namespace

std::wstring CompleteDataSet()
{
    std::wstring dataSet = std::wstring(L"<ViewData>") + Parameters;
    for (int point = 1; point <= CurvePoints; ++point)
        dataSet += CurveValue(L"Level", point, point * CurveStep) + CurveValue(L"Volume", point, point * point);
    return dataSet + L"</ViewData>";
}

} // namespace testbench::showcase
