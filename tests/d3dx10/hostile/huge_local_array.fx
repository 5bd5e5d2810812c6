// A local array Direct3D 10 cannot hold: the GL driver would take gigabytes over it.
float4 VS(float3 p : POSITION) : SV_Position { return float4(p, 1); }
float4 PS(float4 position : SV_Position) : SV_Target
{
    float big[10000000];
    big[(int)position.x] = position.y;
    return big[(int)position.y];
}
technique10 Tech
{
    pass P0
    {
        SetVertexShader(CompileShader(vs_4_0, VS()));
        SetPixelShader(CompileShader(ps_4_0, PS()));
    }
}
