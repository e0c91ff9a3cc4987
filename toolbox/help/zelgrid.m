% ZELGRID  Reader of meshes stored in the NOPO format.
%
%   [Node, Elt, EdgeRef, FaceRef] = zelgrid(basename, problem [, option])
%     Reads basename.nopo (either byte order). problem: '2D', '3D', 'AXI', 'FOURIER',
%     'INCOMPRESSIBLE', 'PLAQUE' or 'COQUE' (exact). An option starting with 'v' prints a
%     trace of the file and of the export.
%     Node     one row per node: number, 0, 0, reference, x, y, z.
%     Elt      groups of elements by kind, in the order t3p, t6p, q4p, q8p, tetra4, tetra10,
%              penta6, penta15, hexa8, hexa20, t3a, t6a, q4a, q8a, q9a, q5p, tria3, mitc4:
%              a header row (-1, the name as character codes, zeros), then one row per
%              element (its node numbers, its sub-domain, zeros).
%     EdgeRef  one reference per edge of each element (rows of Elt; 0: none).
%     FaceRef  one reference per face of each element.
%     model_mesh(Node, Elt) turns Node and Elt into the inputs of velmat.
%
%   s = zelgrid(x)
%     With one argument of any kind: the revision string.
%
%   See also MSH2NOPO, NOPO_WRITE, MODEL_MESH, VELMAT.
