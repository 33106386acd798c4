// Attribute forms shared by the writer and the reader of vector layers and of their 3D scenes.
#pragma once

#include <string>

#include "core/pixel/pixel.h"

class TiXmlElement;

namespace vuvo {

class CDidudVector;

void SetNumber(TiXmlElement* element, const char* name, double value);
void SetGeneral(TiXmlElement* element, const char* name, double value);
void SetInt(TiXmlElement* element, const char* name, int value);
void SetBool(TiXmlElement* element, const char* name, bool value);
// Red, green and blue as six upper-case hexadecimal digits; the alpha byte is not stored.
void SetColour(TiXmlElement* element, const char* name, TBpp32 colour);

// Reading side: every number reader answers false for a text that does not convert (the value untouched)
// and assigns 0 for a missing attribute.
bool Present(const TiXmlElement* element, const char* name);
bool GetDouble(const TiXmlElement* element, const char* name, double* out);
bool GetInt(const TiXmlElement* element, const char* name, int* out);
// When present only: false for a text that does not convert.
bool GetDoubleIfPresent(const TiXmlElement* element, const char* name, double* out);
bool GetIntIfPresent(const TiXmlElement* element, const char* name, int* out);
bool GetBool(const TiXmlElement* element, const char* name);
// The colour with alpha 255; 0xFF000000 when missing.
TBpp32 GetColour(const TiXmlElement* element, const char* name);

// The 3D scene of a type-31 object: attributes after the common ones, then its three children.
void WriteScene3D(const CDidudVector& object, TiXmlElement* element);
// False on a number that does not convert or a face index outside its vertex list.
bool ReadScene3D(CDidudVector* object, const TiXmlElement* element);

}  // namespace vuvo
