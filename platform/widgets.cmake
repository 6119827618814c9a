# Controls and window services over Qt Widgets.
zubrik_library(zubrik_widgets
  SOURCES anchoring.cpp windowfont.cpp labelededit.cpp releasecheckbox.cpp toplevel.cpp
  PUBLIC_LIBS Qt6::Widgets zubrik_codepage zubrik_aafont)
