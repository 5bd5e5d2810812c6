Texture2D Map;
SamplerState S0;
SamplerState S1;
SamplerState S2;
SamplerState S3;
SamplerState S4;
SamplerState S5;
SamplerState S6;
SamplerState S7;
SamplerState S8;
SamplerState S9;
SamplerState S10;
SamplerState S11;
SamplerState S12;
SamplerState S13;
SamplerState S14;
SamplerState S15;
SamplerState S16;
float4 VS(float3 p : POSITION) : SV_Position { return float4(p, 1); }
float4 PS(float4 position : SV_Position) : SV_Target
{
    float4 sum = 0;
    sum += Map.Sample(S0, position.xy);
    sum += Map.Sample(S1, position.xy);
    sum += Map.Sample(S2, position.xy);
    sum += Map.Sample(S3, position.xy);
    sum += Map.Sample(S4, position.xy);
    sum += Map.Sample(S5, position.xy);
    sum += Map.Sample(S6, position.xy);
    sum += Map.Sample(S7, position.xy);
    sum += Map.Sample(S8, position.xy);
    sum += Map.Sample(S9, position.xy);
    sum += Map.Sample(S10, position.xy);
    sum += Map.Sample(S11, position.xy);
    sum += Map.Sample(S12, position.xy);
    sum += Map.Sample(S13, position.xy);
    sum += Map.Sample(S14, position.xy);
    sum += Map.Sample(S15, position.xy);
    sum += Map.Sample(S16, position.xy);
    return sum;
}
technique10 Tech
{
    pass P0
    {
        SetVertexShader(CompileShader(vs_4_0, VS()));
        SetPixelShader(CompileShader(ps_4_0, PS()));
    }
}
