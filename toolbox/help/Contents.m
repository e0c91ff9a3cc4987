% Native modules of the finite-element toolkit, and the M-files that go with them.
%
% Modules (MEX files; help NAME lists the commands)
%   velmat       - Element matrices, loads and stresses; in-place assembly; graphs.
%   trivex       - Sparse-matrix and basis-change utilities.
%   stepra       - Per-step helpers of time integration.
%   zelgrid      - Reader of NOPO mesh files.
%
% Meshes and model arrays
%   msh2nopo     - Converts a gmsh mesh (format 2.2) to a NOPO file.
%   nopo_write   - Writes a NOPO file from its content (nopo_mesh, nopo_element).
%   nopo_mesh    - Content of a NOPO file, with default header fields.
%   nopo_element - One element description of a NOPO file.
%   model_mesh   - Node and Elt as the inputs of meshGraph and of the element calls.
%   node_dofs    - DOF numbering of the nodes, and the inputs of dofGraph.
%   packed_map   - Position map of a packed triangle, for asmsparse.
%
% Integration engine
%   eltconst_solid  - EltConst of 3D elasticity for hexa8, hexa20 and tetra4.
%   elasticity_rule - Rule table of isotropic elasticity.
