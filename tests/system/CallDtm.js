// A script sees only IDtm and so can't give the DTM a data set: every call must arrive, and be refused.
var dtm = new ActiveXObject("TestDevice.DTMCore");

var unknownMethodFails = false;
try {
    dtm.NoSuchMethod();
} catch (error) {
    unknownMethodFails = true;
}

var asExpected = dtm.SetLanguage(1031) === false && dtm.GetFunctions("<FDT/>") === "" && unknownMethodFails;
WScript.Quit(asExpected ? 42 : 1);
