// The vector level's answer to the engine's VectorServices: vector layers get CDidudVector objects and
// text layers a balloon with its rendered image.
#pragma once

#include "engine/services/vector_services.h"
#include "vector/text/text_layer_text.h"

namespace vuvo {

class CTextLayerContent : public CTextContent {
public:
    void Copy(const CTextContent& source) override;
    CTextLayerText text;
};

class VectorObjectServices : public VectorServices {
public:
    std::unique_ptr<CVectorObject> NewObject() override;
    std::unique_ptr<CTextContent> NewText() override;
};

// The process-wide instance, made on first use and never destroyed.
VectorObjectServices& TheVectorObjectServices();
// Installs it; answers the services installed before.
VectorServices* InstallVectorObjectServices();

}  // namespace vuvo
